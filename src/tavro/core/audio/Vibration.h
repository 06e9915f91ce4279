#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Platform.h"
#include "engine/events/Event.h"

namespace Tavro {

// The native vibration plug-in, with the player's saved on/off switch. Every call does nothing off Android.
// Main thread only.
class Vibration {
public:
    static constexpr const char* native_android_class_name = "com.tavroplugins.nativevibration.Vibration";
    static constexpr const char* settings_enabled = "vibroEnabled";
    static constexpr int32_t code_invalid = -5;  // the plug-in is missing or failed
    static constexpr int32_t code_unknown = -1;  // not yet read from the preferences
    static constexpr int32_t code_disabled = 0;
    static constexpr int32_t code_enabled = 1;

    static void Vibrate(int64_t milliseconds);
    static void VibratePattern(std::span<const int64_t> pattern);
    static void Cancel();

    // Saving writes the switch and queues a preferences save; a missing plug-in stays off for the run.
    static void SetEnabled(bool enabled, bool save_settings);
    // False while the plug-in is known to be missing.
    static bool IsEnabled();
    static bool IsAllowPlatform(Engine::RuntimePlatform platform);

    static inline Engine::Event<bool> OnVibroEnabled;

    // Not read yet, no class handle, no listeners.
    static void ResetForTests();

private:
    static void CallNative(std::string_view method, std::span<const int64_t> args);
    static void ReadState();

    static inline int32_t valid_state = code_unknown;
    static inline bool native_android_class = false;
};

}  // namespace Tavro
