#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

namespace Engine {

// Owns every tween, advances them from the frame loop and carries out the handles' operations. The
// frame hook is installed on first use and again after the engine's hooks were cleared (a test reset),
// which also drops the tweens of the old run without calling them.
class TweenManager {
public:
    static TweenId Create(std::unique_ptr<TweenTrack> track, float duration);
    static TweenId CreateSequence();
    // The live record of id (active or completing), or null.
    static TweenCore* Find(TweenId id);
    // As Find, but null (with a warning) for a tween inside a sequence, which its sequence controls.
    static TweenCore* FindControllable(TweenId id, std::string_view operation);
    // As FindControllable, and null (with a warning) once the tween has started: its timing is fixed.
    static TweenCore* FindUnstarted(TweenId id, std::string_view operation);

    static void Update(float deltaTime, float unscaledDeltaTime);
    static void Kill(TweenCore& core, bool complete);
    static void Complete(TweenCore& core);
    static bool Place(TweenCore& sequence, double atTime, TweenId tween, bool join);
    static void PlaceCallback(TweenCore& sequence, std::function<void()> callback);

    static int32_t PauseAll();
    static int32_t PlayAll();
    static std::vector<Tween> PausedTweens();
    static int32_t KillAll();
    static int32_t KillTarget(const void* target, bool complete);
    static int32_t ActiveCount();

    static void SetRecycling(bool recycling);
    static bool Recycling();
    static void SetSafeMode(bool safeMode);
    static bool SafeMode();
    static void SetLogLevel(TweenLogLevel level);
    static TweenLogLevel LogLevel();

    static void Warn(std::string_view message);
    static void Error(std::string_view message);
    static void Verbose(std::string_view message);
};

}  // namespace Engine
