#pragma once

namespace Tavro::SceneManagement {

// Start-up method before the first scene: plays the splash video the settings name, full screen on white,
// without controls, not cancelled by touches, filling the screen with its proportions kept. Touching the
// settings here loads them, so the start-up guard knows its switch before the first guarded method asks.
// PENDING(VideoPlayer): there is no video player on this platform yet, so a named video is skipped with a
// warning.
class SplashMovie {
public:
    static void Play();
};

}  // namespace Tavro::SceneManagement
