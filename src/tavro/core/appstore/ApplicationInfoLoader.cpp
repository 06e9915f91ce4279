/*
 * Builds the store addresses for an app and loads its description from one of them. LoadAppInfo
 * starts the request, and OnDone picks the parser by platform and hands the outcome, or null on
 * failure, to the waiting callbacks. Callbacks can be added to onLoaded until the request ends.
 * The loader has to be owned by a shared_ptr, because the request refers back to it through a weak
 * handle.
 */
#include "tavro/core/appstore/ApplicationInfoLoader.h"

#include <array>
#include <exception>
#include <utility>

#include "engine/io/Log.h"
#include "tavro/core/StoreEndpoints.h"
#include "tavro/core/Utils.h"
#include "tavro/core/appstore/StorePageParser.h"

namespace Tavro::AppStore {
namespace {

// The Android code is a language, sent as "hl"; the iOS code names a country's store in the path.
// Japanese is "ja" in one and "jp" in the other.
struct LanguageCodes {
    Languages::Language language;
    std::string_view android;
    std::string_view ios;
};

constexpr auto kLanguageCodes = std::to_array<LanguageCodes>({
    {Languages::Language::Arabic, "ar", "bh"},     {Languages::Language::Chinese, "zh", "hk"},
    {Languages::Language::Czech, "cs", "cz"},      {Languages::Language::Danish, "da", "dk"},
    {Languages::Language::Dutch, "nl", "nl"},      {Languages::Language::Finnish, "fi", "fi"},
    {Languages::Language::French, "fr", "fr"},     {Languages::Language::German, "de", "de"},
    {Languages::Language::Greek, "el", "gr"},      {Languages::Language::Italian, "it", "it"},
    {Languages::Language::Japanese, "ja", "jp"},   {Languages::Language::Korean, "ko", "kr"},
    {Languages::Language::Norwegian, "no", "no"},  {Languages::Language::Polish, "pl", "pl"},
    {Languages::Language::Portuguese, "pt", "pt"}, {Languages::Language::Romanian, "ro", "ro"},
    {Languages::Language::Russian, "ru", "ru"},    {Languages::Language::Spanish, "es", "es"},
    {Languages::Language::Swedish, "sv", "se"},    {Languages::Language::Thai, "th", "th"},
    {Languages::Language::Turkish, "tr", "tr"},
});

}  // namespace

ApplicationInfoLoader::ApplicationInfoLoader(Engine::RuntimePlatform platform_, Callback callback)
    : platform(platform_) {
    // Whatever is passed here runs before callbacks added later.
    if (callback) onLoaded.push_back(std::move(callback));
}

// Every platform but iPhone uses the Android column. English is not in the table, so it takes the
// fallback: "us" on iPhone, "en" otherwise.
std::string_view ApplicationInfoLoader::GetLanguageISO2(Languages::Language language,
                                                        Engine::RuntimePlatform platform_) {
    const bool ios = platform_ == Engine::RuntimePlatform::IPhone;
    for (const auto& codes : kLanguageCodes)
        if (codes.language == language) return ios ? codes.ios : codes.android;
    return ios ? "us" : "en";
}

std::string ApplicationInfoLoader::GetAndroidAppInfoURL(std::string_view app_id, Languages::Language language) {
    return std::string(StoreEndpoints::androidStoreSite) + "/store/apps/details?id=" + std::string(app_id) +
           "&hl=" + std::string(GetLanguageISO2(language, Engine::RuntimePlatform::Android));
}

// Looks the app up by bundle id; for English the path is "/us/lookup?bundleId=" and the id.
std::string ApplicationInfoLoader::GetiOSAppInfoURL(std::string_view app_id, Languages::Language language) {
    return std::string(StoreEndpoints::iosLookup) + "/" +
           std::string(GetLanguageISO2(language, Engine::RuntimePlatform::IPhone)) + "/lookup?bundleId=" +
           std::string(app_id);
}

// Takes the store's own id instead of the bundle id, hence "id=" in the query.
std::string ApplicationInfoLoader::GetiOSAppInfoURLByiTunesId(std::string_view id, Languages::Language language) {
    return std::string(StoreEndpoints::iosLookup) + "/" +
           std::string(GetLanguageISO2(language, Engine::RuntimePlatform::IPhone)) + "/lookup?id=" + std::string(id);
}

void ApplicationInfoLoader::LoadAppInfo(const std::string& url) {
    m_operation = Engine::HttpRequest::Get(url);
    m_operation->SetUserAgent(std::string(userAgent));
    // Weak, so that a request that never ends does not keep its loader alive through the loader's own handle.
    std::weak_ptr<ApplicationInfoLoader> weak = weak_from_this();
    // If the loader is gone when the answer arrives, the answer is dropped and no callback runs.
    m_operation->SetOnDone([weak](Engine::HttpRequest& request) {
        if (auto self = weak.lock()) self->OnDone(request);
    });
    m_operation->Send();
}

// Result stays null for a failed request and for an empty body; both still reach the callbacks, so
// a waiting caller gets an answer either way.
void ApplicationInfoLoader::OnDone(Engine::HttpRequest& request) {
    auto keepAlive = shared_from_this();  // a callback may drop the last other handle
    std::shared_ptr<ApplicationInfo> result;
    if (request.IsError()) {
        Engine::Log::Warning("Load Application Page error:" + request.ErrorText());
    } else if (request.Body().empty()) {
        Engine::Log::Error("Application info loaded empty data");
    } else {
        // The Android parser also receives the description prepared so far, while the iOS one
        // works from the answer alone. Either way info is replaced by what the parser returns.
        info = platform == Engine::RuntimePlatform::Android
                   ? StorePageParser::ParseAndroidAppPage(request.Body(), info)
                   : StorePageParser::ParseiOSLookup(request.Body());
        result = info;
    }
    // Taking the list out first means each callback runs once, and one that adds to onLoaded does
    // not disturb the loop.
    std::vector<Callback> callbacks = std::exchange(onLoaded, {});
    // The request handle is released before the callbacks, so they already find the loader without
    // an operation.
    m_operation.reset();
    for (auto& callback : callbacks) {
        // Caught for each callback, so one that throws is logged and the rest are still called.
        try {
            callback(result);
        } catch (...) {
            Utils::LogException(std::current_exception(), "ApplicationInfoLoader onLoaded");
        }
    }
}

}  // namespace Tavro::AppStore
