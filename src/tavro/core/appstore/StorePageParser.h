#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tavro/core/appstore/ApplicationInfo.h"

namespace Tavro::AppStore {

// Reads app descriptions and app ids out of store pages. Bodies are decoded as UTF-8 with every invalid byte
// read as U+FFFD, so a window that starts inside a character still decodes.
class StorePageParser {
public:
    // Pages above this size are read from windowStart on.
    static constexpr size_t appPageLimit = 400'000;
    static constexpr size_t appPageWindowStart = 350'000;
    // Account pages are read between these offsets from the start and the end.
    static constexpr size_t androidAccountStart = 190'000;
    static constexpr size_t androidAccountTail = 20'000;
    static constexpr size_t iosAccountStart = 15'000;
    static constexpr size_t iosAccountTail = 85'000;
    static constexpr std::string_view diagnosticFile = "LastPageAdContent.data";

    // Fills info from an Android store page; null (the decoded page written to the diagnostic file in the
    // temporary-cache folder) when the page has no 240-pixel icon.
    static std::shared_ptr<ApplicationInfo> ParseAndroidAppPage(std::string_view body,
                                                                std::shared_ptr<ApplicationInfo> info);
    // The first description of a lookup answer; null when there is none or the answer is unreadable.
    static std::shared_ptr<ApplicationInfo> ParseiOSLookup(std::string_view body);
    // The most important app's id on an account page; none when the page is too short for its window or the
    // markers are missing.
    static std::optional<std::string> ParseAndroidAccountPage(std::string_view body);
    static std::optional<std::string> ParseiOSAccountPage(std::string_view body);

    // The bytes from start, leaving the last `tail` out, decoded; none when they do not fit the body.
    static std::optional<std::string> DecodeWindow(std::string_view body, size_t start, size_t tail);
};

}  // namespace Tavro::AppStore
