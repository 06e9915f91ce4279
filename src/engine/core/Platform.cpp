/*
 * Keeps the facts about the device in one process-wide PlatformState, reached through S(), which
 * the static getters and setters read and write. Safe area and orientation start empty and are
 * worked out from the current screen size at each read until a value is set. Setters with a
 * limited range either clamp or log an error and leave the old value in place.
 */
#include "engine/core/Platform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/TextCompare.h"
#include "engine/io/Log.h"

namespace Engine {
namespace {
struct PlatformState {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    bool development = false;
    std::string appId = "com.tavro.moto";
    std::string version = "0.1.0";
    std::string locale;
    int32_t screenWidth = 1920;
    int32_t screenHeight = 1080;
    std::optional<Engine::Rect> safeArea;
    std::optional<ScreenOrientation> orientation;
    float dpi = 96.0f;
    RefreshRate refreshRate;
    // The order must match the slots that AutorotationSlot returns.
    bool autorotate[4] = {true, true, true, true};  // Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight
    int32_t sleepTimeout = SleepTimeout::SystemSetting;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};
// Turns LANG into a locale tag: "de_DE.UTF-8" is cut at the dot to "de_DE" and becomes "de-DE".
// Without a dot, find gives npos and the whole text is kept. The cut comes before the comparison,
// so "C.UTF-8" also counts as "C" and falls back to en-US, as an unset or empty variable does.
std::string SystemLocale() {
    const char* lang = std::getenv("LANG");
    std::string s = lang ? lang : "";
    s = s.substr(0, s.find('.'));
    std::replace(s.begin(), s.end(), '_', '-');
    if (s.empty() || s == "C" || s == "POSIX") s = "en-US";
    return s;
}
// Built on the first call, so it can be used from static initialisers in other files whatever
// their order. LANG is read at that moment and again in ResetForTests, not on each query.
PlatformState& S() {
    static PlatformState s = [] {
        PlatformState p;
        p.locale = SystemLocale();
        return p;
    }();
    return s;
}
}  // namespace

RuntimePlatform Platform::Current() { return S().platform; }
void Platform::SetCurrent(RuntimePlatform platform) { S().platform = platform; }
bool Platform::IsMobile() { return S().platform == RuntimePlatform::Android || S().platform == RuntimePlatform::IPhone; }
bool Platform::IsEditor() { return S().platform == RuntimePlatform::Editor; }
bool Platform::IsDevelopmentBuild() { return S().development; }
void Platform::SetDevelopmentBuild(bool value) { S().development = value; }
const std::string& Platform::ApplicationId() { return S().appId; }
const std::string& Platform::Version() { return S().version; }
void Platform::SetVersion(std::string version) { S().version = std::move(version); }
const std::string& Platform::DeviceLocale() { return S().locale; }
void Platform::SetDeviceLocale(std::string locale) { S().locale = std::move(locale); }
SystemLanguage Platform::DeviceLanguage() { return SystemLanguages::FromLocale(S().locale); }

int32_t Platform::ScreenWidth() { return S().screenWidth; }
int32_t Platform::ScreenHeight() { return S().screenHeight; }
void Platform::SetScreenSize(int32_t width, int32_t height) {
    S().screenWidth = std::max(width, 0);
    S().screenHeight = std::max(height, 0);
}

Engine::Rect Platform::SafeArea() {
    if (S().safeArea) return *S().safeArea;
    // Computed on each call, so the default follows SetScreenSize: at 1280 x 720 it is {0, 0,
    // 1280, 720}. An area that was set is returned as stored, even after the screen size changes.
    return {0.0f, 0.0f, static_cast<float>(S().screenWidth), static_cast<float>(S().screenHeight)};
}
void Platform::SetSafeArea(const Engine::Rect& area) {
    // Comparisons with NaN are false, so the size checks alone would let NaN through; isfinite
    // catches it. A negative position is accepted.
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
        !std::isfinite(area.height) || area.width < 0.0f || area.height < 0.0f) {
        Log::Error("Safe area refused: it needs a finite position and a size of 0 or more.");
        return;
    }
    S().safeArea = area;
}

float Platform::ScreenDpi() { return S().dpi; }
void Platform::SetScreenDpi(float dpi) {
    if (!std::isfinite(dpi) || dpi < 0.0f) {
        Log::Error("Screen dpi refused: it needs a finite value of 0 or more.");
        return;
    }
    S().dpi = dpi;
}

RefreshRate Platform::ScreenRefreshRate() { return S().refreshRate; }
void Platform::SetScreenRefreshRate(RefreshRate rate) { S().refreshRate = rate; }

namespace {
// Maps the four fixed orientations to indexes of the autorotate array. Unknown and AutoRotation
// give -1, so callers must test the slot before indexing with it.
int AutorotationSlot(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Portrait: return 0;
        case ScreenOrientation::PortraitUpsideDown: return 1;
        case ScreenOrientation::LandscapeLeft: return 2;
        case ScreenOrientation::LandscapeRight: return 3;
        default: return -1;
    }
}
}  // namespace

bool Platform::AutorotationAllowed(ScreenOrientation orientation) {
    int slot = AutorotationSlot(orientation);
    return slot >= 0 && S().autorotate[slot];
}
void Platform::SetAutorotationAllowed(ScreenOrientation orientation, bool allowed) {
    int slot = AutorotationSlot(orientation);
    if (slot < 0) {
        Log::Error("Automatic rotation is set per orientation: portrait, upside down, landscape left or right.");
        return;
    }
    S().autorotate[slot] = allowed;
}

ScreenOrientation Platform::Orientation() {
    if (S().orientation) return *S().orientation;
    // A square screen counts as landscape: 1000 x 1000 gives LandscapeLeft, 1080 x 1920 gives
    // Portrait.
    return S().screenWidth >= S().screenHeight ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}
// The value is stored as given and from then on hides the one derived from the screen size; only
// ResetForTests brings the derived one back.
void Platform::SetOrientation(ScreenOrientation orientation) { S().orientation = orientation; }

int32_t Platform::GetSleepTimeout() { return S().sleepTimeout; }
void Platform::SetSleepTimeout(int32_t timeout) {
    // The two special values are negative, so they are let through by name before the range test:
    // -1, -2 and 30 pass, 0 and -3 are refused.
    if (timeout != SleepTimeout::NeverSleep && timeout != SleepTimeout::SystemSetting && timeout <= 0) {
        Log::Error("Sleep timeout " + std::to_string(timeout) +
                   " refused: use NeverSleep (-1), SystemSetting (-2) or seconds above 0.");
        return;
    }
    S().sleepTimeout = timeout;
}

NetworkReachability Platform::InternetReachability() { return S().reachability; }
void Platform::SetInternetReachability(NetworkReachability reachability) { S().reachability = reachability; }

// Compares whole names without regard to case, so the text Name returns for each platform parses
// back to it. An unknown name gives an empty result and no log, leaving the reaction to the
// caller.
std::optional<RuntimePlatform> Platform::Parse(const std::string& name) {
    if (EqualsIgnoreCase(name, "desktop")) return RuntimePlatform::Desktop;
    if (EqualsIgnoreCase(name, "android")) return RuntimePlatform::Android;
    if (EqualsIgnoreCase(name, "iphone") || EqualsIgnoreCase(name, "ios")) return RuntimePlatform::IPhone;
    if (EqualsIgnoreCase(name, "editor")) return RuntimePlatform::Editor;
    return std::nullopt;
}

const char* Platform::Name(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Desktop: return "Desktop";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhone: return "IPhone";
        case RuntimePlatform::Editor: return "Editor";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

void Platform::ResetForTests() {
    // Assigns into the same static object, so references handed out earlier, such as the one from
    // Version, stay valid but show the new contents. The member defaults leave the locale empty,
    // hence the second line.
    S() = PlatformState{};
    S().locale = SystemLocale();
}

}  // namespace Engine
