/*
 * Pins the speed and distance conversion factors and one flag to fixed values, so changing any of
 * them fails here.
 */
#include <gtest/gtest.h>

#include "game/utils/Buffer.h"
#include "game/utils/Constants.h"

using Game::Scripts::Constants;

namespace {

TEST(ConstantsTest, PinsTheSpeedConversions) {
    struct Case {
        const char* name;
        float value;
        float expected;
    };
    const Case cases[] = {
        {"unitsPerHourToMph", Constants::unitsPerHourToMph, 2.237f},
        {"kmPerHourToUnitsPerHour", Constants::kmPerHourToUnitsPerHour, 0.2777778f},
        {"unitsPerHourToKmPerHour", Constants::unitsPerHourToKmPerHour, 3.6f},
        {"unitsToMeters", Constants::unitsToMeters, 1.0f},
        {"kmToMiles", Constants::kmToMiles, 0.62f},
    };
    // EXPECT_EQ allows no tolerance for floats: a factor of 0.621 in place of 0.62 would already
    // fail.
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
    EXPECT_FALSE(Game::Scripts::Buffer::SkipFirstScreenInGarage);
}

}  // namespace
