#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/SystemLanguage.h"
#include "engine/math/Rect.h"

namespace Engine {

enum class RuntimePlatform { Desktop = 0, Android = 1, IPhone = 2, Editor = 3 };

enum class ScreenOrientation : int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

enum class NetworkReachability : int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// Special values of the screen sleep timeout; any positive value is a number of seconds.
struct SleepTimeout {
    static constexpr int32_t NeverSleep = -1;
    static constexpr int32_t SystemSetting = -2;
};

// A display refresh rate in hertz, as the ratio the display reports (59.94 Hz is 60000/1001).
struct RefreshRate {
    uint32_t numerator = 60;
    uint32_t denominator = 1;
    double Value() const { return denominator == 0 ? 0.0 : static_cast<double>(numerator) / denominator; }
};

// Facts about the device the game runs on; settable at start (--platform) and by tests.
class Platform {
public:
    static RuntimePlatform Current();
    static void SetCurrent(RuntimePlatform platform);
    static bool IsMobile();  // Android or IPhone
    static bool IsEditor();
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool value);
    static const std::string& ApplicationId();
    static const std::string& Version();
    static void SetVersion(std::string version);
    static const std::string& DeviceLocale();  // e.g. "en-US"
    static void SetDeviceLocale(std::string locale);
    // The device locale's language in the engine's numbering.
    static SystemLanguage DeviceLanguage();

    // Screen in pixels (1920 x 1080 until set). Negative sizes are taken as 0.
    static int32_t ScreenWidth();
    static int32_t ScreenHeight();
    static void SetScreenSize(int32_t width, int32_t height);
    // In pixels from the bottom-left corner; the whole screen until set.
    static Engine::Rect SafeArea();
    static void SetSafeArea(const Engine::Rect& area);
    // Dots per inch (96 until set); 0 stands for unknown.
    static float ScreenDpi();
    static void SetScreenDpi(float dpi);
    // The display's refresh rate (60 Hz until set).
    static Engine::RefreshRate ScreenRefreshRate();
    static void SetScreenRefreshRate(Engine::RefreshRate rate);
    // Which orientations automatic rotation may turn to (all four until set); other values read false.
    static bool AutorotationAllowed(ScreenOrientation orientation);
    static void SetAutorotationAllowed(ScreenOrientation orientation, bool allowed);
    // Follows the screen's proportions (landscape left when at least as wide as tall) until set.
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    // SleepTimeout::NeverSleep, SleepTimeout::SystemSetting (the default) or seconds above 0; any other
    // value is refused with an error and the timeout stays.
    static int32_t GetSleepTimeout();
    static void SetSleepTimeout(int32_t timeout);
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    static std::optional<RuntimePlatform> Parse(const std::string& name);  // "Android", "IPhone", ...
    static const char* Name(RuntimePlatform platform);
    static void ResetForTests();
};

}  // namespace Engine
