#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/net/HttpRequest.h"
#include "tavro/core/appstore/ApplicationInfo.h"
#include "tavro/core/localization/Languages.h"

namespace Tavro::AppStore {

// One read of an app's description from the store: the Android store page or the iOS lookup answer. Made with
// std::make_shared and kept by its owner while the request runs. Main thread only.
class ApplicationInfoLoader : public std::enable_shared_from_this<ApplicationInfoLoader> {
public:
    using Callback = ApplicationInfo::Callback;

    // The lookup service's answer.
    struct AppiOSLookup {
        std::vector<ApplicationInfo> results;
        template <class V>
        void Fields(V& v) {
            v("results", results);
        }
    };

    static constexpr std::string_view userAgent =
        "Mozilla/5.0 (Windows; U; WindowsNT 5.1; en-US; rv1.8.1.6) Gecko/20070725 Firefox/2.0.0.6";

    ApplicationInfoLoader(Engine::RuntimePlatform platform, Callback callback);

    // Called once with the description (null on failure) when the request ends, each callback guarded.
    std::vector<Callback> onLoaded;
    Engine::RuntimePlatform platform;
    // The description being filled; an Android page fills what is already set.
    std::shared_ptr<ApplicationInfo> info;

    const Engine::HttpRequestPtr& operation() const { return m_operation; }

    // Starts the GET with the store's User-Agent.
    void LoadAppInfo(const std::string& url);

    static std::string GetAndroidAppInfoURL(std::string_view app_id, Languages::Language language);
    static std::string GetiOSAppInfoURL(std::string_view app_id, Languages::Language language);
    static std::string GetiOSAppInfoURLByiTunesId(std::string_view id, Languages::Language language);
    // The store's code of a language: Android's column for every platform but iOS, whose store has its own;
    // a language without a code gives "en" (Android) or "us" (iOS).
    static std::string_view GetLanguageISO2(Languages::Language language, Engine::RuntimePlatform platform);

private:
    void OnDone(Engine::HttpRequest& request);

    Engine::HttpRequestPtr m_operation;
};

}  // namespace Tavro::AppStore
