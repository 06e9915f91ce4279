#pragma once
#include <cstdint>

#include "engine/core/Platform.h"
#include "engine/math/Rect.h"

namespace Engine {

struct Resolution {
    int32_t width = 0;
    int32_t height = 0;
    Engine::RefreshRate refreshRateRatio;
};

// The game's view of the screen. The facts live in Platform (the device, set at start and by tests);
// this reads them and sets what a game may change: orientation, automatic rotations, sleep timeout.
class Screen {
public:
    static int32_t Width();
    static int32_t Height();
    static float Dpi();  // 0 when unknown
    static Engine::Rect SafeArea();  // in pixels from the bottom-left corner
    // The display mode; headless the game has the whole display, so its size is the screen's.
    static Resolution CurrentResolution();

    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static bool AutorotateToPortrait();
    static void SetAutorotateToPortrait(bool value);
    static bool AutorotateToPortraitUpsideDown();
    static void SetAutorotateToPortraitUpsideDown(bool value);
    static bool AutorotateToLandscapeLeft();
    static void SetAutorotateToLandscapeLeft(bool value);
    static bool AutorotateToLandscapeRight();
    static void SetAutorotateToLandscapeRight(bool value);

    // SleepTimeout::NeverSleep, SleepTimeout::SystemSetting or seconds above 0.
    static int32_t GetSleepTimeout();
    static void SetSleepTimeout(int32_t timeout);
};

}  // namespace Engine
