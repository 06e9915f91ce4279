#pragma once
#include "engine/events/Action.h"
#include "game/common/Singleton.h"
#include "quilo/utils/UnorderedList.h"

namespace Game::Scripts::Levels {

// Owns the engine's time scale in a race: timed entries multiply it for some real seconds, the applied scale
// eases toward their product and never drops below the floor unless time is frozen. The application pause
// takes precedence.
class TimeScaleController : public Singleton<TimeScaleController> {
public:
    static constexpr int kExecutionOrder = 9999;

    struct TimeScaleEntry {
        TimeScaleEntry() {}
        TimeScaleEntry(float t, float d) : timeScale(t), duration(d) {}
        float timeScale = 1.0f;
        float duration = 0.0f;  // remaining real seconds
    };

    // Editor fields.
    float m_minimalTimeScale = 0.5f;
    float m_changeTimeScaleSpeed = 10.0f;  // easing rate per real second
    float m_visualChangeMultiplier = 200.0f;

    // Counts from the next step, for `duration` real seconds.
    void MultiplyTimeScale(float timeScale, float duration);
    void FreezeTime(bool freeze) { m_timeFrozen = freeze; }
    bool IsTimeFrozen() const { return m_timeFrozen; }
    // Drops every entry and unfreezes; the applied scale eases back from the next step.
    void ResetTimeScale();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void OnInstanceAssigned() override;
    void OnInstanceDestroyed() override;

private:
    void OnPause(bool paused);

    Quilo::UnorderedList<TimeScaleEntry> m_activeEntries{0};
    float m_lastTimeScale = 1.0f;
    bool m_timeFrozen = false;
};

}  // namespace Game::Scripts::Levels
