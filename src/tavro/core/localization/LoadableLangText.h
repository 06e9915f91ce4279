#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tavro/core/PathInfo.h"
#include "tavro/core/localization/Languages.h"
#include "tavro/core/localization/LocalizationText.h"
#include "tavro/core/localization/TextFormat.h"
#include "tavro/core/scenemanagement/LoadableObject.h"

namespace Tavro::Localization {

// Loads one language's text table, from the resources or from an https address through a file cache keyed
// by the application version, and reports the result. Made with std::make_shared. Main thread only.
class LoadableLangText : public LoadableObject {
public:
    using Language = Languages::Language;
    using LoadResult = std::function<void(std::shared_ptr<LocalizationText> result, bool successfully, Language lang)>;

    static constexpr const char* cacheFolder = "/CachedText/";

    // The identifier is the path's resource path for the language. The formats none and Obsolete are refused
    // with an error: the task then loads nothing and calls nobody.
    LoadableLangText(const PathInfo& path, TextFormat format, LoadResult onDone, Language targetLang);

    // A saw-tooth of game time, filling every second; there is no real progress to report.
    float progress() const override;

    // The table from the text resource named by the identifier (with the format's extension); reported
    // when it parses.
    bool LoadFromResources();
    // The table from the cache file, reported when it parses; a cache file that cannot be read or parsed
    // is deleted. cachedPath is the cache file's path, none when the cache folder cannot be made.
    bool LoadFromCache(std::optional<std::string>& cachedPath);
    // The temporary-cache folder + "/CachedText/" + the address's last segment + the application version
    // + ".t"; none when the folder cannot be made.
    static std::optional<std::string> GetCachePath(std::string_view url);

protected:
    Engine::Routine GetInstruction() override;

private:
    bool Parse(std::string_view text);
    Engine::Routine Download();
    void Report(bool successfully);

    TextFormat format = TextFormat::none;
    Language targetLang = Language::None;
    LoadResult onDone;
    std::shared_ptr<LocalizationText> result;
};

}  // namespace Tavro::Localization
