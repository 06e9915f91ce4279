/*
 * Passes vibration requests to a static Android class through the native bridge, under one shared
 * state that decides whether they go out. The public requests meet in CallNative, which checks the
 * platform, reads the saved switch on first need, looks the class up and calls it. A missing class
 * or a thrown exception sets the state to code_invalid, which only ResetForTests leaves again.
 */
#include "tavro/core/audio/Vibration.h"

#include <exception>
#include <string>

#include "engine/io/Prefs.h"
#include "engine/platform/NativeBridge.h"
#include "tavro/core/CatchedException.h"
#include "tavro/core/services/NextFrameCall.h"

namespace Tavro {

// The span covers the parameter itself, so it is valid only until this call returns.
void Vibration::Vibrate(int64_t milliseconds) { CallNative("Vibrate", std::span<const int64_t>(&milliseconds, 1)); }

void Vibration::VibratePattern(std::span<const int64_t> pattern) { CallNative("VibratePattern", pattern); }

void Vibration::Cancel() { CallNative("Stop", {}); }

void Vibration::ReadState() {
    // With nothing saved the switch counts as on.
    if (valid_state == code_unknown) valid_state = Engine::Prefs::GetInt(settings_enabled, code_enabled);
}

void Vibration::CallNative(std::string_view method, std::span<const int64_t> args) {
    if (!IsAllowPlatform(Engine::Platform::Current())) return;
    ReadState();
    if (valid_state != code_enabled) return;
    try {
        if (!native_android_class) {
            if (!Engine::NativeBridge::HasClass(native_android_class_name)) {
                valid_state = code_invalid;
                return;
            }
            native_android_class = true;
        }
        Engine::NativeBridge::CallStatic(native_android_class_name, method, args);
    } catch (...) {
        CatchedException::Log(std::string("Vibration: ") + native_android_class_name + " class not found!\n",
                              std::current_exception());
        valid_state = code_invalid;
    }
}

void Vibration::SetEnabled(bool enabled, bool save_settings) {
    if (save_settings) {
        Engine::Prefs::SetInt(settings_enabled, enabled ? code_enabled : code_disabled);
        NextFrameCall::SavePrefs();
    }
    // code_invalid is kept, so the saved switch can be on while IsEnabled stays false.
    if (valid_state != code_invalid) valid_state = enabled ? code_enabled : code_disabled;
    try {
        // Listeners hear the requested value, even when the state stayed invalid.
        OnVibroEnabled.Raise(enabled);
    } catch (...) {
        CatchedException::Log("Vibration", std::current_exception());
    }
}

bool Vibration::IsEnabled() {
    ReadState();
    return valid_state == code_enabled;
}

bool Vibration::IsAllowPlatform(Engine::RuntimePlatform platform) { return platform == Engine::RuntimePlatform::Android; }

void Vibration::ResetForTests() {
    valid_state = code_unknown;
    native_android_class = false;
    OnVibroEnabled.Clear();
}

}  // namespace Tavro
