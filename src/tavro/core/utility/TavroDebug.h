/*
 * Numbers the log channels and pairs each with its text name. TavroDebugExtensions uses the
 * numbers as indexes into its override table.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Tavro::Utility {

// The framework's log channels.
enum class TavroDebug : int32_t {
    Game = 0,
    ADS = 1,
    Audio = 2,
    Analytics = 3,
    AssetBundles = 4,
    // 5 is unused, so do not walk the channels as a gapless range.
    SceneLoader = 6,
    Localization = 7,
};

constexpr auto EnumEntries(TavroDebug) {
    return std::to_array<std::pair<TavroDebug, std::string_view>>({
        {TavroDebug::Game, "Game"},
        {TavroDebug::ADS, "ADS"},
        {TavroDebug::Audio, "Audio"},
        {TavroDebug::Analytics, "Analytics"},
        {TavroDebug::AssetBundles, "AssetBundles"},
        {TavroDebug::SceneLoader, "SceneLoader"},
        {TavroDebug::Localization, "Localization"},
    });
}

}  // namespace Tavro::Utility
