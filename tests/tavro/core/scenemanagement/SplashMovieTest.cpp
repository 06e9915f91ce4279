/*
 * Checks what SplashMovie::Play does on start-up: it loads the project settings in passing, and a
 * named video it cannot play leads to a warning instead of a failure.
 */
#include "tavro/core/scenemanagement/SplashMovie.h"

#include <gtest/gtest.h>

#include "tavro/core/AwakeStatic.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/support/CoreFixture.h"

namespace {

using Engine::LogLevel;
using Tavro::SceneManagement::SplashMovie;

class SplashMovieTest : public TavroTests::CoreTest {};

TEST_F(SplashMovieTest, WithoutANamedVideoNothingPlaysAndTheSettingsAreLoadedForTheStartUpGuard) {
    WriteDataAsset("ProjectSettings", R"({"splash_video_path": "", "static_awake_initialization": false})");
    SplashMovie::Play();
    // The false comes from static_awake_initialization in the asset written above, which shows
    // that Play loaded the settings.
    EXPECT_FALSE(Tavro::AwakeStatic::enabled);
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
}

TEST_F(SplashMovieTest, ANamedVideoIsSkippedWithAWarningWhileThereIsNoPlayer) {
    WriteDataAsset("ProjectSettings", R"({"splash_video_path": "Intro.mp4"})");
    SplashMovie::Play();
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Splash video \"Intro.mp4\" skipped: no video playback on this platform."));
}

}  // namespace
