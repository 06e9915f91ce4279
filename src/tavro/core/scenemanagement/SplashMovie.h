#pragma once

namespace Tavro {

// Start-up method before the first scene: plays the splash video the settings name. Touching the settings
// here loads them, so the start-up guard knows its switch before the first guarded method asks.
class SplashMovie {
public:
    static void Play();
};

}  // namespace Tavro
