#pragma once
#include <string>
#include <string_view>

namespace Tavro {

// The bases of the store and web addresses the framework builds; only the paths and query keys after them are
// fixed by the store services.
struct StoreEndpoints {
    // Android store site: app details and developer pages.
    static constexpr std::string_view androidStoreSite = "https://android-store.tavro.example";
    // iOS store site: app and developer pages.
    static constexpr std::string_view iosStoreSite = "https://ios-store.tavro.example";
    // iOS store link service.
    static constexpr std::string_view iosStoreLink = "https://ios-link.tavro.example";
    // iOS lookup service.
    static constexpr std::string_view iosLookup = "https://ios-lookup.tavro.example";
    // The maker's web site.
    static constexpr std::string_view makerSite = "https://www.tavro.example";

    // The iOS short-link service of an app: its host is a fixed prefix followed by the app's alias.
    static std::string ShortLinkService(std::string_view alias) {
        return "https://tavro" + std::string(alias) + ".links.tavro.example";
    }
};

}  // namespace Tavro
