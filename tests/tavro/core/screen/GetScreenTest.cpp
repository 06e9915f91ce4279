/*
 * Checks which camera is picked when none is given, and the world bounds and point conversions
 * derived from it. The bounds are read without naming a camera, so they depend on that choice.
 */
#include "tavro/core/screen/GetScreen.h"

#include <gtest/gtest.h>

#include "tavro/core/screen/ScreenLayoutFixture.h"

namespace {

using Tavro::GetScreen;

class GetScreenTest : public TavroTests::ScreenLayoutTest {};

TEST_F(GetScreenTest, FindCameraPrefersTheMainCameraThenOneNamedMainCameraThenTheFirstEnabled) {
    EXPECT_EQ(GetScreen::FindCamera(), nullptr);
    auto* first = MakeCamera("Side", {}, 5.0f, false);
    EXPECT_EQ(GetScreen::FindCamera(), first);
    auto* named = MakeCamera("Main Camera", {}, 5.0f, false);
    EXPECT_EQ(GetScreen::FindCamera(), named);
    // A disabled camera no longer counts, even with the preferred name, so the choice falls back
    // to the side camera.
    named->SetEnabled(false);
    EXPECT_EQ(GetScreen::FindCamera(), first);
    named->SetEnabled(true);
    // This one carries the main tag by default, and it wins over the re-enabled camera that has
    // only the name.
    auto* tagged = MakeCamera("Player View");
    EXPECT_EQ(GetScreen::FindCamera(), tagged);
}

TEST_F(GetScreenTest, BoundsFollowTheCameraPositionSizeAndAspect) {
    SetScreen(2000, 1000);
    auto* camera = MakeCamera("Main Camera", {2.0f, 1.0f, -10.0f}, 5.0f);
    // Half width is 5 * 2000 / 1000 = 10 around x = 2, and half height is 5 around y = 1.
    EXPECT_FLOAT_EQ(GetScreen::left(), -8.0f);
    EXPECT_FLOAT_EQ(GetScreen::right(), 12.0f);
    EXPECT_FLOAT_EQ(GetScreen::bottom(), -4.0f);
    EXPECT_FLOAT_EQ(GetScreen::top(), 6.0f);
    EXPECT_FLOAT_EQ(GetScreen::width(), 20.0f);
    EXPECT_FLOAT_EQ(GetScreen::height(), 10.0f);
    EXPECT_EQ(GetScreen::MinWorld(camera), (Engine::Vector3{-8.0f, -4.0f, -10.0f}));
    EXPECT_EQ(GetScreen::MaxWorld(camera), (Engine::Vector3{12.0f, 6.0f, -10.0f}));

    // Pixel (2000, 0) is the bottom right corner. A depth of 0 lands on the camera's own z of -10.
    Engine::Vector3 world = GetScreen::ScreenToWorldPoint({2000.0f, 0.0f, 0.0f});
    EXPECT_EQ(world, (Engine::Vector3{12.0f, -4.0f, -10.0f}));
    EXPECT_EQ(GetScreen::WorldToScreenPoint({12.0f, -4.0f, 0.0f}), (Engine::Vector2{2000.0f, 0.0f}));
}

}  // namespace
