#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Stopwatch.h"
#include "engine/routines/Routine.h"

namespace Quilo {

// The governor writes its messages when its level is Info or lower.
enum class LogLevel { Trace = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Fatal = 5 };

// Frame-rate governor, at most one live. At start it sets the application's target frame rate (the display's
// refresh rate by default); then, every period of game time, it measures how fast frames are worked through
// and raises the target to the largest base rate the work rate exceeds, never above the refresh rate.
// Measuring stops during scene transitions, full-screen ads and pauses.
class AdaptiveFramerate : public Engine::Behaviour {
public:
    static AdaptiveFramerate* Instance() { return s_instance.Get(); }

    // Editor fields.
    bool m_autoSelect = true;        // at start, take the refresh rate as the target
    int32_t m_targetFramerate = 30;  // the start target when m_autoSelect is off
    bool m_autoCorrectOverTime = true;
    float m_updatePeriod = 10.0f;  // seconds of game time, at least 0.5
    std::vector<int32_t> m_baseFramerates{15, 30, 60, 75, 90, 120, 150, 180, 210, 240};
    bool m_changeFixedTimestamp = false;
    float m_fixedUpdateMultiplier = 1.1999998f;   // fixed step = this / target rate
    float m_requiredFramerateCoefficient = 0.5f;  // 0..1; the choice rule does not use it
    LogLevel m_logLevel = LogLevel::Info;

    bool autoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool value) { m_autoSelect = value; }
    bool autoCorrectOverTime() const { return m_autoCorrectOverTime; }
    // Switching it off applies the refresh rate at once.
    void SetAutoCorrectOverTime(bool value);
    float updatePeriod() const { return m_updatePeriod; }
    void SetUpdatePeriod(float value);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    static constexpr float kMinimumUpdatePeriod = 0.5f;

    bool LogAllowed() const { return m_logLevel <= LogLevel::Info; }
    void SetAutoFramerate();
    void RecalculateTargetFramerate(float averageFramerate);
    void SetFixedDeltaTime(float value);
    Engine::Routine CaptureFrameData();

    static inline Engine::Ref<AdaptiveFramerate> s_instance;

    Engine::RoutineHandle m_capruteRoutine;  // the pending end-of-frame capture, empty when none
    double m_workTimePassed = 0.0;  // seconds
    double m_lastCheckTime = 0.0;   // game time
    uint32_t m_framesPassed = 0;
    Engine::Stopwatch m_watch;
};

}  // namespace Quilo
