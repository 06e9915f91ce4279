/*
 * Builds content addresses by joining a root, folder segments, a language segment and the postfix.
 * The shorter Path overloads fill in the running platform, the settings' version folder and the
 * streaming-assets folder, then pass on to the longest one, which asks GetRoot whether a remote
 * root applies. Resource paths take a separate route through GetRootForResource, which can shorten
 * the root. The settings are read on each call, so a first call may load them.
 */
#include "tavro/core/PathInfo.h"

#include <algorithm>
#include <functional>

#include "engine/io/Paths.h"
#include "tavro/core/Enums.h"
#include "tavro/core/TavroSettings.h"

namespace Tavro {
namespace {

// A linear search of the settings' list; a language found there loses its remote root in GetRoot.
bool IsLocallyStored(Languages::Language lang) {
    const auto& local = TavroSettings::settings().localized_local_storage;
    return std::find(local.begin(), local.end(), lang) != local.end();
}

// The language's path segment: its name in lower case; None has none.
std::string LanguageSegment(Languages::Language lang) {
    // Only ASCII letters are lowered, so the segment does not vary with the locale. A value
    // without a name becomes its decimal number through Enums::ToString.
    if (lang == Languages::Language::None) return {};
    std::string name = Enums::ToString(lang);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return name;
}

// The comparison is case-sensitive, and an absent root gives false.
bool StartsWithHttps(const std::optional<std::string>& root) {
    return root && root->starts_with("https://");
}

}  // namespace

std::string PathInfo::Path(Language lang) const {
    return Path(lang, GetPlatformFolderName(), TavroSettings::settings().global_assets_version_folder(), true);
}

std::string PathInfo::Path(Language lang, const std::string& platform, const std::string& version,
                           bool allow_editor_redirect) const {
    return Path(lang, Engine::Paths::StreamingAssetsPath(), platform, version, allow_editor_redirect, true);
}

std::string PathInfo::Path(Language lang, const std::string& local_root, const std::string& platform,
                           const std::string& version, bool allow_editor_redirect, bool allow_local_lang) const {
    // PENDING(EditorSettings): inside the editor, always_local_url_in_editor redirects to the compiled-bundle
    // folder; a built application never does.
    (void)allow_editor_redirect;
    std::string out;
    // An absent root and an empty one are treated alike here: both select the local form.
    const std::string root = GetRoot(lang, allow_local_lang).value_or("");
    // The local form is local_root/platform/ and leaves the version out; the remote form is root,
    // then platform/version/. With prefix "cdn/", platform "AndroidBundles", version "7", a
    // language named English and postfix "/Text", the result is
    // "cdn/AndroidBundles/7/english/Text".
    const std::string* first = &local_root;
    const std::string* second = &platform;
    if (!root.empty()) {
        // No separator is added after the root, so it must end with its own "/".
        out += root;
        first = &platform;
        second = &version;
    }
    for (const std::string* segment : {first, second}) {
        // Skipping an empty segment together with its separator keeps "//" out of the path, for
        // instance when the settings use no version folder.
        if (segment->empty()) continue;
        out += *segment;
        out += separator;
    }
    // The postfix follows the language directly, so any "/" between them must be part of the
    // postfix.
    out += LanguageSegment(lang);
    out += postfix;
    return out;
}

std::optional<std::string> PathInfo::GetRoot(Language lang, bool allow_local_lang) const {
    // The local check comes first, so a locally stored language overrides even an explicit prefix.
    if (allow_local_lang && IsLocallyStored(lang)) return std::nullopt;
    if (prefix == main_project_folder) return TavroSettings::settings().global_bundle_storage_path;
    return prefix;
}

std::string PathInfo::PathResource(Language lang, bool allow_local_lang, bool force_local) const {
    return GetRootForResource(lang, allow_local_lang, force_local).value_or("") + LanguageSegment(lang) + postfix;
}

std::optional<std::string> PathInfo::GetRootForResource(Language lang, bool allow_local_lang,
                                                        bool force_local) const {
    // Unlike GetRoot, an empty prefix gives no root here, and a locally stored language still gets
    // one, shortened below.
    if (prefix.empty()) return std::nullopt;
    std::string root = prefix == main_project_folder ? TavroSettings::settings().global_bundle_storage_path : prefix;
    if (force_local || (allow_local_lang && IsLocallyStored(lang))) {
        // Keeps only what follows the second-to-last "/": "a/b/c/" becomes "c/", and "a/b/c"
        // becomes "b/c". A root with fewer than two slashes stays whole. The test last > 0 keeps
        // last - 1 from wrapping around.
        const size_t last = root.rfind('/');
        if (last != std::string::npos && last > 0) {
            const size_t secondToLast = root.rfind('/', last - 1);
            if (secondToLast != std::string::npos) root = root.substr(secondToLast + 1);
        }
    }
    return root;
}

bool PathInfo::IsHttps(Language lang, bool allow_local_lang) const {
    return StartsWithHttps(GetRoot(lang, allow_local_lang));
}

// The exact opposite of IsHttps for the same arguments, so a missing or empty root counts as
// local.
bool PathInfo::IsLocal(Language lang, bool allow_local_lang) const {
    return !StartsWithHttps(GetRoot(lang, allow_local_lang));
}

std::string PathInfo::GetPlatformFolderName() {
    return GetPlatformFolderName(Engine::Platform::Current());
}

std::string PathInfo::GetPlatformFolderName(Engine::RuntimePlatform platform) {
    std::string name;
    switch (platform) {
        case Engine::RuntimePlatform::Android: name = android_unified; break;
        case Engine::RuntimePlatform::IPhone: name = ios_unified; break;
        // Desktop and Editor share a folder, chosen by the system the program is compiled for
        // rather than by the argument.
        case Engine::RuntimePlatform::Desktop:
        case Engine::RuntimePlatform::Editor:
#if defined(__APPLE__)
            name = osx_standalone_unified;
#elif defined(_WIN32)
            name = windows_standalone_unified;
#else
            name = Engine::Platform::Name(platform);
#endif
            break;
    }
    // The suffix is added to whatever name was chosen, so Android gives "AndroidBundles".
    return name + postfix_bundles;
}

void PathInfo::ClearOtherCachedVersions(const std::string& bundle, const std::array<uint8_t, 16>& version) {
    // PENDING(BundleCache): drop every cached version of the bundle (keyed by the text after its last "/")
    // except `version`; there is no bundle cache yet.
    (void)bundle;
    (void)version;
}

// Uses the same two fields as operator==, so equal objects hash alike. The mixing is not
// symmetric, so swapping prefix and postfix normally changes the result.
size_t PathInfo::GetHashCode() const {
    const size_t a = std::hash<std::string>{}(prefix);
    const size_t b = std::hash<std::string>{}(postfix);
    return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

std::string PathInfo::ToString() const {
    // The empty arguments and Language::None add no segments.
    return Path(Language::None, "", "", "", false, true);
}

}  // namespace Tavro
