/*
 * Registers a start-up method that runs before the first scene loads, reads the splash video path
 * from the settings and, if one is set, logs that the video is skipped.
 */
#include "tavro/core/scenemanagement/SplashMovie.h"

#include "engine/core/Startup.h"
#include "engine/io/Log.h"
#include "tavro/core/TavroSettings.h"

namespace Tavro::SceneManagement {
namespace {
const Engine::StartupRegistration s_registration(Engine::StartupStage::BeforeSceneLoad, "SplashMovie.Play",
                                                 &SplashMovie::Play);
}

void SplashMovie::Play() {
    const auto& path = TavroSettings::settings().splash_video_path;
    if (path.empty()) return;
    Engine::Log::Warning("Splash video \"" + path + "\" skipped: no video playback on this platform.");
}

}  // namespace Tavro::SceneManagement
