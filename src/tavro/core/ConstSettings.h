#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Platform.h"
#include "tavro/core/StoreEndpoints.h"

namespace Tavro {

// Store links with tracking parameters, the numeric form of version texts and the icon-cache path. The store
// functions answer for Android and iOS; the desktop gets empty links. Main thread only.
class ConstSettings {
public:
    static constexpr std::string_view version = "7.10.0";
    static constexpr std::string_view cacheIconsFolder = "TavroPromo";
    static inline const std::string appleStoreUrl = std::string(StoreEndpoints::iosStoreLink) + "/us/app/id";
    // The maker's content servers.
    static constexpr std::string_view tavroDataURL = "https://data.tavro.example";
    static constexpr std::string_view tavroDataAlternativeURL = "https://data-mirror.tavro.example";
    static constexpr std::string_view tavroDataFolderURL = "https://data.tavro.example/folders";

    // GetVersionNumber of the application's version text.
    static uint32_t GetVersionNumber();
    // The text's decimal digits joined and read as a number; 1 when there are none or they do not fit.
    // "1.2.10" gives 1210 (so does "1.21.0": the number names server folders, it does not order versions).
    static uint32_t GetVersionNumber(std::string_view text);

    // The app's store alias: the application id, or on iOS the store's app id of the known description
    // (empty while none is known).
    static std::string GetApplicationAlias();
    static std::string GetApplicationAlias(Engine::RuntimePlatform platform);
    // The alias's store page; empty, with an error, for an alias shorter than 2 characters, and on the desktop.
    static std::string GetMarketURL(std::string_view app_alias);
    // The store page with tracking parameters; the bare page when the source is empty.
    static std::string GetUTMLink(std::string_view app_alias, std::string_view source, std::string_view medium,
                                  std::string_view campaign, std::string_view bundle_name);
    // The running app's page tagged as opened by itself (utm_source "OpenSelf", utm_medium "tavro_referral").
    static std::string GetApplicationMarketURL();

    // persistent-data folder + "/TavroPromo/" + the alias up to its first "/" + ".png", the folder made when
    // missing; none for an empty alias or when the folder cannot be made.
    static std::optional<std::string> GetStorageIconPath(std::string_view app_alias);
};

}  // namespace Tavro
