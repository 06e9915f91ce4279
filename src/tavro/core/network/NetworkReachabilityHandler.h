/*
 * Forwards the older names to WaitAllowInternet and keeps no state of its own, so both classes
 * read and write the same Wi-Fi-only flag.
 */
#pragma once
#include <memory>
#include <string>

#include "tavro/core/network/WaitAllowInternet.h"

namespace Tavro {

// Obsolete: the older entry to WaitAllowInternet.
class [[deprecated("Use WaitAllowInternet")]] NetworkReachabilityHandler {
public:
    static bool isUseWiFiOnly() { return WaitAllowInternet::isUseWiFiOnly; }
    static void setUseWiFiOnly(bool value) { WaitAllowInternet::isUseWiFiOnly = value; }
    static std::string LangTextWaitNetworcConnection() { return WaitAllowInternet::LangTextWaitNetworcConnection(); }
    // Without predicates the wait ends only when an accepted connection appears, and nothing holds
    // its message back.
    static std::shared_ptr<WaitAllowInternet> WaitAllowLoading() { return std::make_shared<WaitAllowInternet>(); }
    // The predicates are moved into the new wait object, which calls them from its steps.
    static std::shared_ptr<WaitAllowInternet> WaitAllowLoading(WaitAllowInternet::Predicate IsStillWaitReachable,
                                                               WaitAllowInternet::Predicate isDisplayDialog) {
        return std::make_shared<WaitAllowInternet>(std::move(IsStillWaitReachable), std::move(isDisplayDialog));
    }
};

}  // namespace Tavro
