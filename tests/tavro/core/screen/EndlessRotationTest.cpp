/*
 * Steps frames to check that an object keeps turning by its current speed and that a new speed
 * builds on the rotation already reached.
 */
#include "tavro/core/screen/EndlessRotation.h"

#include <gtest/gtest.h>

#include "tavro/core/screen/ScreenLayoutFixture.h"

namespace {

using Tavro::EndlessRotation;

class EndlessRotationTest : public TavroTests::ScreenLayoutTest {};

TEST_F(EndlessRotationTest, TurnsAboutItsOwnAxesByItsSpeedEveryFrame) {
    auto* spinner = Create<EndlessRotation>("Spinner", [](EndlessRotation& r) {
        r.current_speed = {0.0f, 0.0f, 10.0f};
    });
    Runner().RunFrames(3);
    EXPECT_NEAR(spinner->transform()->LocalEulerAngles().z, 30.0f, 1e-3f);
    spinner->SetSpeed({0.0f, 5.0f, 0.0f});
    EXPECT_EQ(spinner->speed(), (Engine::Vector3{0.0f, 5.0f, 0.0f}));
    Runner().RunFrames(2);
    // The later turn, 2 frames of 5 degrees, is the right-hand factor, so it goes about the
    // object's own tilted y axis. Swapping the factors would turn it about the parent's.
    Engine::Quaternion expected =
        Engine::Quaternion::Euler(0.0f, 0.0f, 30.0f) * Engine::Quaternion::Euler(0.0f, 10.0f, 0.0f);
    EXPECT_NEAR(Engine::Quaternion::Angle(spinner->transform()->LocalRotation(), expected), 0.0f, 1e-2f);
}

}  // namespace
