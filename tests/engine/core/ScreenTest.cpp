/*
 * Checks that Screen and Platform share one state instead of holding copies. Facts set through
 * Platform are read through Screen, and what Screen sets is read back through Platform. The first
 * test fixes the values a headless run starts with, on which the others build.
 */
#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/core/Screen.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

using ScreenTest = TestSupport::EngineTest;

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST_F(ScreenTest, HeadlessDefaults) {
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Screen::Height(), 1080);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 96.0f);
    ExpectRect(Screen::SafeArea(), {0, 0, 1920, 1080});
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(Screen::AutorotateToPortrait());
    EXPECT_TRUE(Screen::AutorotateToPortraitUpsideDown());
    EXPECT_TRUE(Screen::AutorotateToLandscapeLeft());
    EXPECT_TRUE(Screen::AutorotateToLandscapeRight());
    Resolution r = Screen::CurrentResolution();
    EXPECT_EQ(r.width, 1920);
    EXPECT_EQ(r.height, 1080);
    // The rate is kept as a fraction, and Value divides it into a double.
    EXPECT_DOUBLE_EQ(r.refreshRateRatio.Value(), 60.0);
    EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::SystemSetting);
}

TEST_F(ScreenTest, ReadsTheDeviceFactsThePlatformHolds) {
    Platform::SetScreenSize(1080, 2400);
    Platform::SetSafeArea({0, 80, 1080, 2240});
    Platform::SetScreenDpi(420);
    // 60000 / 1001 is about 59.94 Hz, a rate that a whole number could not express.
    Platform::SetScreenRefreshRate({60000, 1001});
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 2400);
    ExpectRect(Screen::SafeArea(), {0, 80, 1080, 2240});
    EXPECT_FLOAT_EQ(Screen::Dpi(), 420.0f);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);  // follows the proportions until set
    Resolution r = Screen::CurrentResolution();
    EXPECT_EQ(r.width, 1080);
    EXPECT_EQ(r.height, 2400);
    EXPECT_NEAR(r.refreshRateRatio.Value(), 59.94, 1e-3);

    // The error must mention "dpi", and the 420 set earlier remains.
    Platform::SetScreenDpi(-1);  // refused, kept
    EXPECT_FLOAT_EQ(Screen::Dpi(), 420.0f);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "dpi"));
}

TEST_F(ScreenTest, WhatTheGameSetsIsOneStateWithThePlatform) {
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::LandscapeRight);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Platform::GetSleepTimeout(), SleepTimeout::NeverSleep);
    // Now the other way round: a change made in Platform shows in Screen.
    Platform::SetSleepTimeout(30);
    EXPECT_EQ(Screen::GetSleepTimeout(), 30);

    Screen::SetAutorotateToPortrait(false);
    Screen::SetAutorotateToPortraitUpsideDown(false);
    EXPECT_FALSE(Screen::AutorotateToPortrait());
    EXPECT_FALSE(Screen::AutorotateToPortraitUpsideDown());
    EXPECT_TRUE(Screen::AutorotateToLandscapeLeft());
    // Three orientations are now off and LandscapeLeft is still allowed.
    Screen::SetAutorotateToLandscapeRight(false);
    EXPECT_FALSE(Platform::AutorotationAllowed(ScreenOrientation::LandscapeRight));
    // AutoRotation is not an orientation the device can turn to, so the answer is false although
    // LandscapeLeft is still allowed.
    EXPECT_FALSE(Platform::AutorotationAllowed(ScreenOrientation::AutoRotation));

    // Resetting Platform alone also restores what Screen reports, including the autorotation flags
    // and the orientation set at the top.
    Platform::ResetForTests();
    EXPECT_TRUE(Screen::AutorotateToPortrait());
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeLeft);
}

}  // namespace
