/*
 * Builds store links, version numbers and icon paths, mostly from the current platform. An alias
 * from GetApplicationAlias goes through GetMarketURL to a bare store page, and GetUTMLink adds
 * tracking parameters in the form each store link takes. Failures come back as empty strings or
 * nullopt, so callers must check before use.
 */
#include "tavro/core/ConstSettings.h"

#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "tavro/core/Utils.h"
#include "tavro/core/appstore/ApplicationInfo.h"

namespace Tavro {

uint32_t ConstSettings::GetVersionNumber() { return GetVersionNumber(Engine::Platform::Version()); }

uint32_t ConstSettings::GetVersionNumber(std::string_view text) {
    uint64_t value = 0;
    bool any = false;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        any = true;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checked after every digit, so the 64-bit value cannot wrap however long the text is:
        // "4294967295" is kept, "4294967296" gives 1.
        if (value > std::numeric_limits<uint32_t>::max()) return 1;
    }
    // The flag tells a real zero from no digits: "0.0" gives 0, "beta" gives 1.
    return any ? static_cast<uint32_t>(value) : 1;
}

std::string ConstSettings::GetApplicationAlias() { return GetApplicationAlias(Engine::Platform::Current()); }

std::string ConstSettings::GetApplicationAlias(Engine::RuntimePlatform platform) {
    std::string bundle = Utils::GetApplicationBundle(platform);
    if (platform != Engine::RuntimePlatform::IPhone) return bundle;
    auto current = AppStore::ApplicationInfo::GetCurrent();
    // The known description counts only when it belongs to this bundle; otherwise another app's id
    // would end up in the links.
    if (current && current->bundleId == bundle && !current->trackId.empty()) return current->trackId;
    return {};
}

std::string ConstSettings::GetMarketURL(std::string_view app_alias) {
    if (app_alias.size() < 2) {
        Engine::Log::Error("ConstSettings: GetMarketURL( app_alias ) is empty");
        return {};
    }
    switch (Engine::Platform::Current()) {
        case Engine::RuntimePlatform::Desktop: return {};
        case Engine::RuntimePlatform::IPhone: return appleStoreUrl + std::string(app_alias);
        default: return "market://details?id=" + std::string(app_alias);
    }
}

std::string ConstSettings::GetUTMLink(std::string_view app_alias, std::string_view source, std::string_view medium,
                                      std::string_view campaign, std::string_view bundle_name) {
    std::string market = GetMarketURL(app_alias);
    // An empty page stays empty, so the desktop and too-short aliases never get parameters without
    // a link in front.
    if (market.empty() || source.empty()) return market;
    std::string link;
    switch (Engine::Platform::Current()) {
        case Engine::RuntimePlatform::IPhone:
            link = StoreEndpoints::ShortLinkService(app_alias) + "/?link=" + std::string(StoreEndpoints::iosStoreSite) +
                   "/app/apple-store/id" + std::string(app_alias);
            if (!bundle_name.empty())
                link += "&ibi=" + std::string(bundle_name) + "&isi=" + std::string(app_alias);
            link += "&utm_source=" + std::string(source);
            if (!medium.empty()) link += "&utm_medium=" + std::string(medium);
            if (!campaign.empty()) link += "&utm_campaign=" + std::string(campaign);
            link += "&efr=1";
            return link;
        case Engine::RuntimePlatform::Android:
            // The separators are escaped as %3D and %26 so that the whole text stays one referrer
            // value. Source "A" with medium "b" gives "&referrer=utm_source%3DA%26utm_medium%3Db";
            // a plain & would end the referrer early.
            link = market + "&referrer=utm_source%3D" + std::string(source);
            if (!medium.empty()) link += "%26utm_medium%3D" + std::string(medium);
            if (!campaign.empty()) link += "%26utm_campaign%3D" + std::string(campaign);
            return link;
        default: return market;
    }
}

std::string ConstSettings::GetApplicationMarketURL() {
    std::string alias = GetApplicationAlias();
    return GetUTMLink(alias, "OpenSelf", "tavro_referral", {}, alias);
}

std::optional<std::string> ConstSettings::GetStorageIconPath(std::string_view app_alias) {
    if (app_alias.empty()) return std::nullopt;
    std::string folder = Engine::Paths::PersistentDataPath() + "/" + std::string(cacheIconsFolder) + "/";
    try {
        std::error_code ec;
        // The check reports through ec and does not throw, so a failed check simply leads to the
        // creation attempt, whose exception is caught below.
        if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directories(folder);
    } catch (const std::exception& e) {
        Utils::LogException(e, "Create storage icon");
        return std::nullopt;
    }
    // "shop/icon" gives "shop.png". Without a slash find returns npos and substr keeps the whole
    // alias.
    return folder + std::string(app_alias.substr(0, app_alias.find('/'))) + ".png";
}

}  // namespace Tavro
