#include "engine/core/Platform.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Engine {
namespace {
struct PlatformState {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    bool development = false;
    std::string appId = "com.tavro.moto";
    std::string version = "0.1.0";
    std::string locale;
};
std::string SystemLocale() {
    const char* lang = std::getenv("LANG");
    std::string s = lang ? lang : "";
    s = s.substr(0, s.find('.'));
    std::replace(s.begin(), s.end(), '_', '-');
    if (s.empty() || s == "C" || s == "POSIX") s = "en-US";
    return s;
}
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

std::optional<RuntimePlatform> Platform::Parse(const std::string& name) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (n == "desktop") return RuntimePlatform::Desktop;
    if (n == "android") return RuntimePlatform::Android;
    if (n == "iphone" || n == "ios") return RuntimePlatform::IPhone;
    if (n == "editor") return RuntimePlatform::Editor;
    return std::nullopt;
}

const char* Platform::Name(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Desktop: return "Desktop";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhone: return "IPhone";
        case RuntimePlatform::Editor: return "Editor";
    }
    return "?";
}

void Platform::ResetForTests() {
    S() = PlatformState{};
    S().locale = SystemLocale();
}

}  // namespace Engine
