#pragma once
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Platform.h"
#include "tavro/core/localization/Languages.h"

namespace Tavro {

// A content location: a root prefix and a postfix. It builds the address of downloadable content, the path of
// the same content shipped in the application and resource paths, per platform, version folder and language.
class PathInfo {
public:
    using Language = Languages::Language;

    static constexpr const char* postfix_bundles = "Bundles";
    static constexpr const char* osx_standalone_unified = "StandaloneOSX";
    static constexpr const char* windows_standalone_unified = "StandaloneWindows";
    static constexpr const char* android_unified = "Android";
    static constexpr const char* ios_unified = "iOS";
    static constexpr const char* separator = "/";
    static constexpr const char* main_project_folder = "main";
    static constexpr uint32_t without_version_folder = 4294967295u;

    PathInfo() = default;
    explicit PathInfo(std::string postfix_) : PathInfo(std::move(postfix_), true) {}
    // Only a real bool selects this form, so that ("root/", "") stays (prefix, postfix).
    template <std::same_as<bool> B>
    PathInfo(std::string postfix_, B unique)
        : prefix(unique ? "" : main_project_folder), postfix(std::move(postfix_)) {}
    PathInfo(std::string prefix_, std::string postfix_) : prefix(std::move(prefix_)), postfix(std::move(postfix_)) {}

    // Empty: no remote root; "main": the settings' global_bundle_storage_path; else the root as written.
    std::string prefix;
    std::string postfix;

    bool IsUnique() const { return prefix != main_project_folder; }
    void SetUnique(bool unique) { prefix = unique ? "" : main_project_folder; }

    // With the running platform's folder and the settings' version folder.
    std::string Path(Language lang = Language::None) const;
    // With the streaming-assets folder as the local root.
    std::string Path(Language lang, const std::string& platform, const std::string& version,
                     bool allow_editor_redirect = true) const;
    std::string Path(Language lang, const std::string& local_root, const std::string& platform,
                     const std::string& version, bool allow_editor_redirect = true, bool allow_local_lang = true) const;
    // None when the language ships inside the application.
    std::optional<std::string> GetRoot(Language lang = Language::None, bool allow_local_lang = true) const;
    std::string PathResource(Language lang, bool allow_local_lang = true, bool force_local = false) const;
    std::optional<std::string> GetRootForResource(Language lang, bool allow_local_lang = true,
                                                  bool force_local = false) const;
    bool IsHttps(Language lang = Language::None, bool allow_local_lang = true) const;
    // Plain http counts as local.
    bool IsLocal(Language lang = Language::None, bool allow_local_lang = true) const;

    static std::string GetPlatformFolderName();
    static std::string GetPlatformFolderName(Engine::RuntimePlatform platform);
    static void ClearOtherCachedVersions(const std::string& bundle, const std::array<uint8_t, 16>& version);

    bool operator==(const PathInfo&) const = default;
    size_t GetHashCode() const;
    // The root (when there is one) followed by the postfix.
    std::string ToString() const;

    template <class V>
    void Fields(V& v) {
        v("prefix", prefix);
        v("postfix", postfix);
    }
};

}  // namespace Tavro

template <>
struct std::hash<Tavro::PathInfo> {
    size_t operator()(const Tavro::PathInfo& path) const noexcept { return path.GetHashCode(); }
};
