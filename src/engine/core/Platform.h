#pragma once
#include <optional>
#include <string>

namespace Engine {

enum class RuntimePlatform { Desktop = 0, Android = 1, IPhone = 2, Editor = 3 };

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

    static std::optional<RuntimePlatform> Parse(const std::string& name);  // "Android", "IPhone", ...
    static const char* Name(RuntimePlatform platform);
    static void ResetForTests();
};

}  // namespace Engine
