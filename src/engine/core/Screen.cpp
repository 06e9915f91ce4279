/*
 * Forwards every screen query and setting to Platform and keeps no copy, so a value set here reads
 * back as whatever Platform then reports. The four automatic-rotation pairs share one Platform
 * getter and setter and differ only in the orientation they pass. A new pair must name the same
 * orientation in both halves, or it would read one flag and write another.
 */
#include "engine/core/Screen.h"

namespace Engine {

int32_t Screen::Width() { return Platform::ScreenWidth(); }
int32_t Screen::Height() { return Platform::ScreenHeight(); }
float Screen::Dpi() { return Platform::ScreenDpi(); }
Engine::Rect Screen::SafeArea() { return Platform::SafeArea(); }
Resolution Screen::CurrentResolution() {
    // The braces fill Resolution by position: width, height, then refresh rate. Swapping the first
    // two would still compile, since both are int32_t.
    return {Platform::ScreenWidth(), Platform::ScreenHeight(), Platform::ScreenRefreshRate()};
}

ScreenOrientation Screen::Orientation() { return Platform::Orientation(); }
void Screen::SetOrientation(ScreenOrientation orientation) { Platform::SetOrientation(orientation); }

bool Screen::AutorotateToPortrait() { return Platform::AutorotationAllowed(ScreenOrientation::Portrait); }
void Screen::SetAutorotateToPortrait(bool value) {
    Platform::SetAutorotationAllowed(ScreenOrientation::Portrait, value);
}
bool Screen::AutorotateToPortraitUpsideDown() {
    return Platform::AutorotationAllowed(ScreenOrientation::PortraitUpsideDown);
}
void Screen::SetAutorotateToPortraitUpsideDown(bool value) {
    Platform::SetAutorotationAllowed(ScreenOrientation::PortraitUpsideDown, value);
}
bool Screen::AutorotateToLandscapeLeft() { return Platform::AutorotationAllowed(ScreenOrientation::LandscapeLeft); }
void Screen::SetAutorotateToLandscapeLeft(bool value) {
    Platform::SetAutorotationAllowed(ScreenOrientation::LandscapeLeft, value);
}
bool Screen::AutorotateToLandscapeRight() {
    return Platform::AutorotationAllowed(ScreenOrientation::LandscapeRight);
}
void Screen::SetAutorotateToLandscapeRight(bool value) {
    Platform::SetAutorotationAllowed(ScreenOrientation::LandscapeRight, value);
}

int32_t Screen::GetSleepTimeout() { return Platform::GetSleepTimeout(); }
void Screen::SetSleepTimeout(int32_t timeout) { Platform::SetSleepTimeout(timeout); }

}  // namespace Engine
