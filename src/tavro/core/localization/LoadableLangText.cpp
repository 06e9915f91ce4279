/*
 * Fetches one language's table and hands it to a callback. GetInstruction picks the route: an
 * identifier that is a valid URL goes through the Download coroutine, which tries the cache file
 * before the network, and anything else is read from the resources without waiting. On both routes
 * the text goes through Parse, which fills result, and one call of Report ends the attempt, with a
 * null table on failure.
 */
#include "tavro/core/localization/LoadableLangText.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/math/Mathf.h"
#include "engine/net/HttpRequest.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/Utils.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Localization {

namespace {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

std::string_view RefusedFormatName(TextFormat format) {
    return format == TextFormat::none ? "none" : "Obsolete";
}

}  // namespace

LoadableLangText::LoadableLangText(const PathInfo& path, TextFormat format_, LoadResult onDone_,
                                   Language targetLang_)
    : LoadableObject(path.PathResource(targetLang_, true, false)) {
    // Returning early leaves format at none, the mark by which GetInstruction knows that there is
    // nothing to load, and leaves onDone empty.
    if (format_ == TextFormat::none || format_ == TextFormat::Obsolete) {
        TavroDebugExtensions::Error(TavroDebug::Localization, "LoadableLangText are not supported text format " +
                                                                  std::string(RefusedFormatName(format_)));
        return;
    }
    format = format_;
    targetLang = targetLang_;
    onDone = std::move(onDone_);
}

// Only the fraction of the current second is kept: a time of 12.25 gives 0.25, and 13.0 starts
// again at 0.
float LoadableLangText::progress() const {
    const float t = Engine::Time::time();
    return Engine::Mathf::Clamp01(t - std::floor(t));
}

bool LoadableLangText::Parse(std::string_view text) {
    return LocalizationText::TryParse(text, format, result, Languages::NameOf(targetLang));
}

// On failure the table is passed as null whatever result holds, so a receiver cannot pick up a
// half-read one.
void LoadableLangText::Report(bool successfully) {
    if (onDone) onDone(successfully ? result : nullptr, successfully, targetLang);
}

Engine::Routine LoadableLangText::GetInstruction() {
    if (format == TextFormat::none) return {};
    if (IsValidURL()) return Download();
    // LoadFromResources reports only its success, so the failure is reported here and the callback
    // runs once either way.
    if (!LoadFromResources()) Report(false);
    return {};
}

Engine::Routine LoadableLangText::Download() {
    std::optional<std::string> cachedPath;
    // Fills cachedPath even when it returns false, which tells the end of this method where to
    // store the download. It stays empty when there is no cache folder, and then nothing is
    // written.
    if (LoadFromCache(cachedPath)) co_return;

    // The extension is added for the request only; the cache file is named from the bare
    // identifier.
    const std::string url = identifier() + std::string(FileExtension(format));
    auto request = Engine::HttpRequest::Get(url);
    // A stalled server must not keep the first transition waiting.
    const int32_t timeout = TavroSettings::settings().asset_bundle_request_timeout;
    // Zero or a negative setting leaves the request's own timeout in place.
    if (timeout > 0) request->SetTimeout(timeout);
    request->Send();
    while (!request->IsDone()) co_await Engine::NextFrame{};

    bool successfully = false;
    if (request->IsError())
        TavroDebugExtensions::Warning(TavroDebug::Localization,
                                      "LoadableLangText: " + url + " could not be downloaded: " + request->ErrorText());
    else if (request->Body().empty())
        TavroDebugExtensions::Warning(TavroDebug::Localization, "LoadableLangText: " + url + " answered no text");
    else
        successfully = Parse(request->Body());
    Report(successfully);
    // The table is delivered first and the file written a frame later, so the receiver does not
    // wait for the disk. Only a body that parsed is stored, and a failed write is just logged,
    // since the table is already in use.
    co_await Engine::NextFrame{};
    if (successfully && cachedPath && !Engine::Files::WriteAllTextAtomic(*cachedPath, request->Body()))
        Utils::LogException(std::runtime_error("could not write " + *cachedPath), "LoadableLangText: Write cache error:");
}

bool LoadableLangText::LoadFromResources() {
    const std::optional<std::string> text =
        Engine::Resources::LoadText(identifier() + std::string(FileExtension(format)));
    const bool parsed = text && Parse(*text);
    if (parsed) Report(true);
    return parsed;
}

bool LoadableLangText::LoadFromCache(std::optional<std::string>& cachedPath) {
    cachedPath = GetCachePath(identifier());
    // A missing file is the ordinary first-run case, so it is not logged and the download simply
    // follows.
    if (!cachedPath || Engine::Files::IsMissing(*cachedPath)) return false;
    std::optional<std::string> text = Engine::Files::ReadAllText(*cachedPath);
    if (!text) {
        Utils::LogException(std::runtime_error("could not read " + *cachedPath), "LoadableLangText: Read cache error:");
        // An empty text makes a file that could not be read take the same path to deletion as one
        // that does not parse.
        text.emplace();
    }
    if (!text->empty() && Parse(*text)) {
        Report(true);
        return true;
    }
    // Kept, it would fail every later load the same way until the version changes.
    TavroDebugExtensions::Warning(TavroDebug::Localization,
                                  "LoadableLangText: the cached table " + *cachedPath + " is unreadable; it is deleted");
    // The error_code overload reports a failed deletion without throwing, so the download goes
    // ahead regardless.
    std::error_code ec;
    std::filesystem::remove(*cachedPath, ec);
    if (ec) Utils::LogException(std::system_error(ec), "LoadableLangText: Delete cache error:");
    return false;
}

std::optional<std::string> LoadableLangText::GetCachePath(std::string_view url) {
    const std::string folder = Engine::Paths::TemporaryCachePath() + cacheFolder;
    std::error_code ec;
    // An already existing folder is not an error here, so this can run at every load.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Utils::LogException(std::system_error(ec, "could not make " + folder), "LoadableLangText");
        return std::nullopt;
    }
    // For example, "texts/Russian" with application version 1.2 gives the file name
    // "Russian1.2.t"; a url without a slash is used whole.
    const size_t slash = url.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    return folder + std::string(name) + Engine::Platform::Version() + ".t";
}

}  // namespace Tavro::Localization
