#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/net/HttpRequest.h"

namespace Tavro::AppStore {

class ApplicationInfoLoader;

// The store's description of an app, as the field serializer reads and writes it (the iOS lookup service
// answers with the same field names). The app's own description is kept in memory, cached in the
// temporary-cache folder and shipped as a text resource per platform. Main thread only.
class ApplicationInfo {
public:
    // Takes the description, or null when there is none.
    using Callback = std::function<void(std::shared_ptr<ApplicationInfo>)>;

    static constexpr std::string_view fileName = "AppStoreInfo";
    static constexpr std::string_view androidAccountIdPrefix = "store/apps/dev";
    static constexpr std::string_view updateTimeStampPref = "AppStoreInfoUpdateTime";
    static constexpr std::string_view androidResource = "AndroidAppStoreInfo";
    static constexpr std::string_view iosResource = "iOSAppStoreInfo";
    static constexpr int32_t refreshDays = 2;

    std::string artworkUrl100;
    std::vector<std::string> ipadScreenshotUrls;
    std::string trackName;
    std::string description;
    std::string trackId;  // the iOS store's numeric app id
    std::string artistId;
    std::string version;
    std::string bundleId;
    bool updateDisabled = false;

    template <class V>
    void Fields(V& v) {
        v("artworkUrl100", artworkUrl100);
        v("ipadScreenshotUrls", ipadScreenshotUrls);
        v("trackName", trackName);
        v("description", description);
        v("trackId", trackId);
        v("artistId", artistId);
        v("version", version);
        v("bundleId", bundleId);
        v("updateDisabled", updateDisabled);
    }

    const std::string& name() const { return trackName; }
    void SetName(std::string value) { trackName = std::move(value); }
    const std::string& iconURL() const { return artworkUrl100; }
    void SetIconURL(std::string value) { artworkUrl100 = std::move(value); }
    const std::string& accountId() const { return artistId; }
    void SetAccountId(std::string value) { artistId = std::move(value); }
    // The first screenshot, or empty; setting it leaves that one screenshot.
    std::string imageURL() const { return ipadScreenshotUrls.empty() ? std::string() : ipadScreenshotUrls.front(); }
    void SetImageURL(std::string value) { ipadScreenshotUrls = {std::move(value)}; }

    // From memory, else the cache file, else the running platform's resource; null when none has one.
    static std::shared_ptr<ApplicationInfo> GetCurrent();
    // "AndroidAppStoreInfo" on Android, "iOSAppStoreInfo" on iOS (null elsewhere); a readable one becomes current.
    static std::shared_ptr<ApplicationInfo> GetCurrentFromResources(Engine::RuntimePlatform platform);
    // Refreshes the description from the store, at most every 2 days unless forced, and answers the running
    // request. Within the 2 days the callback gets the current description at once and the answer is null;
    // a request already running is joined. A failed or empty answer calls back with null and ends the refresh.
    static Engine::HttpRequestPtr UpdateCurrent(Callback callback, bool force);

    static std::shared_ptr<ApplicationInfo>& current();
    // The running refresh, or null.
    static const std::shared_ptr<ApplicationInfoLoader>& loader();

    static std::string CachePath();
    // Test hook: nothing in memory, no refresh running.
    static void ResetForTests();

private:
    static void OnCurrentInfoUpdated(const std::shared_ptr<ApplicationInfo>& info);
    static std::shared_ptr<ApplicationInfo> Parse(std::string_view text, std::string_view prefix);

    static inline std::shared_ptr<ApplicationInfo> s_current;
    static inline std::shared_ptr<ApplicationInfoLoader> s_loader;
};

}  // namespace Tavro::AppStore
