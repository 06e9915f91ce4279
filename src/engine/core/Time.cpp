/*
 * Reads and adjusts the one shared clock state. While inFixedStep is set, DeltaTime and the scaled
 * time answer with the fixed-step values, so the same game code works in both kinds of update. The
 * setters clamp their input; nothing here advances the clock.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

Time::State& Time::Mutable() {
    static State state;
    return state;
}

float Time::DeltaTime() {
    auto& s = Mutable();
    // In a fixed step the scale only switches the delta on or off: at scale 0.5 it is still the
    // full fixedDeltaTime, at 0 it is 0.
    return s.inFixedStep ? s.fixedDeltaTime * (s.timeScale > 0 ? 1.0f : 0.0f) : s.deltaTime;
}
float Time::UnscaledDeltaTime() { return Mutable().unscaledDeltaTime; }
float Time::SmoothDeltaTime() { return Mutable().smoothDeltaTime; }
float Time::FixedDeltaTime() { return Mutable().fixedDeltaTime; }
// The lower bound keeps the step above zero for zero or negative input.
void Time::SetFixedDeltaTime(float seconds) { Mutable().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::FixedUnscaledDeltaTime() {
    auto& s = Mutable();
    // The real time one fixed step spans: 0.02 at scale 0.5 gives 0.04. At scale 0 the plain step
    // is returned, avoiding a division by zero.
    return s.timeScale > 0 ? s.fixedDeltaTime / s.timeScale : s.fixedDeltaTime;
}
float Time::MaximumDeltaTime() { return Mutable().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { Mutable().maximumDeltaTime = std::max(seconds, 0.0001f); }
float Time::TimeScale() { return Mutable().timeScale; }
void Time::SetTimeScale(float scale) { Mutable().timeScale = std::max(scale, 0.0f); }
float Time::time() {
    auto& s = Mutable();
    return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
double Time::TimeAsDouble() {
    auto& s = Mutable();
    return s.inFixedStep ? s.fixedTime : s.time;
}
float Time::UnscaledTime() { return static_cast<float>(Mutable().unscaledTime); }
double Time::UnscaledTimeAsDouble() { return Mutable().unscaledTime; }
float Time::FixedTime() { return static_cast<float>(Mutable().fixedTime); }
double Time::FixedTimeAsDouble() { return Mutable().fixedTime; }
float Time::RealtimeSinceStartup() { return static_cast<float>(Mutable().realtime); }
double Time::RealtimeSinceStartupAsDouble() { return Mutable().realtime; }
int32_t Time::FrameCount() { return Mutable().frameCount; }
bool Time::InFixedTimeStep() { return Mutable().inFixedStep; }

}  // namespace Engine
