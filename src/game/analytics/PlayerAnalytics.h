#pragma once
#include <cstdint>
#include <string_view>

namespace Game::Scripts::Analytics {

// The game's analytics entry: every text goes out as the facade's LogScreen event in the field "message".
class PlayerAnalytics {
public:
    static constexpr std::string_view DEATH_PREFIX = "Death";
    static constexpr std::string_view SELECTED_STEERING_FIRST_TIME = "SelectedSteeringFT";
    static constexpr std::string_view MPHPREFIX = "M_";
    static constexpr int32_t ANALYTICS_VERSION = 0;

    // An empty text is sent without fields.
    static void Log(std::string_view message);
    // The online mode's texts, prefixed "M_".
    static void MSend(std::string_view message);
};

}  // namespace Game::Scripts::Analytics
