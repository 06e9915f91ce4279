/*
 * Declares a static view of one clock state shared by the whole engine, which is public so that
 * the code driving the frames can write it.
 */
#pragma once
#include <cstdint>

namespace Engine {

class Time {
public:
    static float DeltaTime();  // scaled; the fixed step inside FixedUpdate
    static float UnscaledDeltaTime();
    static float SmoothDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float FixedUnscaledDeltaTime();
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float time();  // scaled seconds since start (the fixed time inside FixedUpdate)
    // The double forms keep small steps late in a long run: past 131072 seconds, about 36 hours,
    // neighbouring floats are 1/64 second apart.
    static double TimeAsDouble();
    static float UnscaledTime();
    static double UnscaledTimeAsDouble();
    static float FixedTime();
    static double FixedTimeAsDouble();
    static float RealtimeSinceStartup();
    static double RealtimeSinceStartupAsDouble();
    static int32_t FrameCount();
    static bool InFixedTimeStep();

    struct State {
        double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
        float fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f, timeScale = 1.0f;
        int32_t frameCount = 0;
        bool inFixedStep = false;
    };
    // The live state by reference; writing through it bypasses the clamps of the setters.
    static State& Mutable();
};

}  // namespace Engine
