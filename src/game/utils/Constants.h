#pragma once

namespace Game::Scripts {

// Speed conversions. The "units per hour" names convert world units per second.
class Constants {
public:
    Constants() = delete;

    static constexpr float unitsPerHourToMph = 2.237f;
    static constexpr float kmPerHourToUnitsPerHour = 0.2777778f;
    static constexpr float unitsPerHourToKmPerHour = 3.6f;
    static constexpr float unitsToMeters = 1.0f;
    static constexpr float kmToMiles = 0.62f;
};

}  // namespace Game::Scripts
