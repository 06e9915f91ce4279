/*
 * Keeps the app's own store description and refreshes it from the store. Reading goes from memory
 * to the cache file to the shipped resource and remembers the first one that parses. A refresh is
 * one shared loader: while it runs, further calls add their callbacks to it, and
 * OnCurrentInfoUpdated, registered first, ends it and stores the answer before the callers hear of
 * it.
 */
#include "tavro/core/appstore/ApplicationInfo.h"

#include <exception>

#include "engine/core/Resources.h"
#include "engine/io/Files.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "tavro/core/Utils.h"
#include "tavro/core/appstore/ApplicationInfoLoader.h"

namespace Tavro::AppStore {

std::shared_ptr<ApplicationInfo>& ApplicationInfo::current() { return s_current; }

const std::shared_ptr<ApplicationInfoLoader>& ApplicationInfo::loader() { return s_loader; }

std::string ApplicationInfo::CachePath() {
    return Engine::Paths::TemporaryCachePath() + "/" + std::string(fileName) + ".json";
}

// Malformed text is logged under the prefix and becomes null, so callers can go on to their next
// source.
std::shared_ptr<ApplicationInfo> ApplicationInfo::Parse(std::string_view text, std::string_view prefix) {
    try {
        return std::make_shared<ApplicationInfo>(Engine::JsonFields::FromJson<ApplicationInfo>(text));
    } catch (const std::exception& e) {
        Utils::LogException(e, prefix);
        return nullptr;
    }
}

std::shared_ptr<ApplicationInfo> ApplicationInfo::GetCurrent() {
    if (s_current) return s_current;
    if (auto text = Engine::Files::ReadAllText(CachePath()))
        if (auto cached = Parse(*text, "Read AppStore Info from Cache")) {
            s_current = std::move(cached);
            return s_current;
        }
    // A null result is not remembered, so the next call tries the cache file and the resource
    // again.
    s_current = GetCurrentFromResources(Engine::Platform::Current());
    return s_current;
}

std::shared_ptr<ApplicationInfo> ApplicationInfo::GetCurrentFromResources(Engine::RuntimePlatform platform) {
    std::string_view name;
    if (platform == Engine::RuntimePlatform::Android)
        name = androidResource;
    else if (platform == Engine::RuntimePlatform::IPhone)
        name = iosResource;
    else
        return nullptr;
    auto text = Engine::Resources::LoadText("texts/" + std::string(name) + ".json");
    if (!text || text->empty()) return nullptr;
    auto info = Parse(*text, "Read AppStore Info from Resources");
    if (info) s_current = info;
    return info;
}

Engine::HttpRequestPtr ApplicationInfo::UpdateCurrent(Callback callback, bool force) {
    // The age is asked about only if the refresh is not forced and none is running; a running one
    // is joined even when the last is recent.
    if (!force && !s_loader && !Utils::HasTimePassed(updateTimeStampPref, refreshDays, true)) {
        if (callback) callback(GetCurrent());
        return nullptr;
    }
    if (s_loader) {
        if (callback) s_loader->onLoaded.push_back(std::move(callback));
        return s_loader->operation();
    }
    const Engine::RuntimePlatform platform = Engine::Platform::Current();
    // The refresh is ended before any caller hears of it, so a failing callback cannot leave it running.
    auto loader = std::make_shared<ApplicationInfoLoader>(platform, Callback(OnCurrentInfoUpdated));
    // Placed after OnCurrentInfoUpdated, so GetCurrent already returns the new description inside
    // this callback.
    if (callback) loader->onLoaded.push_back(std::move(callback));
    // The Android parser is handed this object together with the page, so the bundle id is set
    // beforehand.
    loader->info = std::make_shared<ApplicationInfo>();
    loader->info->bundleId = Engine::Platform::ApplicationId();
    s_loader = loader;
    const std::string& appId = Engine::Platform::ApplicationId();
    loader->LoadAppInfo(platform == Engine::RuntimePlatform::Android
                            ? ApplicationInfoLoader::GetAndroidAppInfoURL(appId, Languages::Language::English)
                            : ApplicationInfoLoader::GetiOSAppInfoURL(appId, Languages::Language::English));
    return loader->operation();
}

void ApplicationInfo::OnCurrentInfoUpdated(const std::shared_ptr<ApplicationInfo>& info) {
    // Comes before the null check, so a failed refresh also clears the way for the next one.
    s_loader.reset();
    // Memory, time stamp and cache file stay as they were.
    if (!info) return;
    s_current = info;
    // In the editor the new description lives in memory only; neither the time stamp nor the cache
    // file is written.
    if (Utils::isEditor()) return;
    Utils::SetCurrentTimeToPref(updateTimeStampPref);
    // By now the description is already current, so a failed write costs only the cached copy.
    try {
        if (!Engine::Files::WriteAllTextAtomic(CachePath(), Engine::JsonFields::ToJson(*info)))
            Engine::Log::Error("Save Curren Application info to cache: " + CachePath() + " was not written");
    } catch (const std::exception& e) {
        Utils::LogException(e, "Save Curren Application info to cache");
    }
}

void ApplicationInfo::ResetForTests() {
    s_current.reset();
    s_loader.reset();
}

}  // namespace Tavro::AppStore
