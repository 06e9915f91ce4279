/*
 * Ties the analytics events to fixed numbers and to the text each one is sent under.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Tavro {

// Event names of the analytics facade: a value is sent under its name.
enum class AnalyticsEvents : int32_t {
    StartApplication = 0,
    CloseApplication = 1,
    LogScreen = 2,
    Promo = 3,
    VersionApplication = 4,
    // The numbers are written out and leave gaps (5, 6, 8 and 9), so a new entry does not shift
    // the others.
    Custom = 7,
    LevelComplete = 10,
    DownloadFromServer = 11,
    Notification = 12,
};

// The unnamed argument only selects this overload by its type. An event added above needs its text
// here too.
constexpr auto EnumEntries(AnalyticsEvents) {
    return std::to_array<std::pair<AnalyticsEvents, std::string_view>>({
        {AnalyticsEvents::StartApplication, "StartApplication"},
        {AnalyticsEvents::CloseApplication, "CloseApplication"},
        {AnalyticsEvents::LogScreen, "LogScreen"},
        {AnalyticsEvents::Promo, "Promo"},
        {AnalyticsEvents::VersionApplication, "VersionApplication"},
        {AnalyticsEvents::Custom, "Custom"},
        {AnalyticsEvents::LevelComplete, "LevelComplete"},
        {AnalyticsEvents::DownloadFromServer, "DownloadFromServer"},
        {AnalyticsEvents::Notification, "Notification"},
    });
}

}  // namespace Tavro
