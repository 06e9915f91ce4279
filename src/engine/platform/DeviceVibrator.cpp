/*
 * Answers vibration calls by recording them and rumbling a game controller through SDL. Name and
 * arguments are checked before anything is recorded, so a refused call leaves no entry, while an
 * accepted one is recorded even when no controller can rumble.
 */
#include "engine/platform/DeviceVibrator.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {
namespace {

// The first open game controller that can rumble; none when SDL's controller support is not running.
SDL_GameController* RumbleController() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Yields only controllers that are already open; this code opens none itself.
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (controller && SDL_GameControllerHasRumble(controller)) return controller;
    }
    return nullptr;
}

void Rumble(int64_t milliseconds) {
    SDL_GameController* controller = RumbleController();
    if (!controller) return;
    auto duration = static_cast<Uint32>(std::min<int64_t>(milliseconds, SDL_MAX_UINT32));
    // Zero strength ends a running rumble, which is how "Stop" and a duration of 0 take effect.
    Uint16 strength = milliseconds > 0 ? 0xFFFF : 0;
    SDL_GameControllerRumble(controller, strength, strength, duration);
}

}  // namespace

void DeviceVibrator::CallStatic(std::string_view method, std::shared_ptr<NativeProxy> /*listener*/) {
    throw NativeError("Native method missing: " + std::string(method));
}

void DeviceVibrator::CallStatic(std::string_view method, std::span<const int64_t> args) {
    bool negative = std::any_of(args.begin(), args.end(), [](int64_t value) { return value < 0; });
    // Stays 0 for "Stop". The pattern 0, 100, 50, 200 adds up entries 1 and 3, giving 300 ms.
    int64_t duration = 0;
    if (method == "Vibrate" && args.size() == 1) {
        duration = args[0];
    } else if (method == "VibratePattern") {
        // SDL plays no timeline: the pattern's on times run as one rumble.
        for (size_t i = 1; i < args.size(); i += 2) duration += std::min<int64_t>(args[i], SDL_MAX_UINT32);
    } else if (method != "Stop" || !args.empty()) {
        throw NativeError("Native method missing: " + std::string(method));
    }
    // Tested after the name, so an unknown method is reported as missing even when its arguments
    // are negative.
    if (negative) throw NativeError("Negative vibration duration");
    record_.push_back(Call{std::string(method), std::vector<int64_t>(args.begin(), args.end())});
    Rumble(duration);
}

}  // namespace Engine
