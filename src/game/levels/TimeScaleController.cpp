/*
 * Drives the engine's time scale from a list of timed multipliers. MultiplyTimeScale only adds an
 * entry; Update ages the entries by unscaled time, multiplies those still running and eases
 * m_lastTimeScale toward the product. During a pause Update does nothing, so entries keep their
 * remaining time, and OnPause puts the last scale back on resume.
 */
#include "game/levels/TimeScaleController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "tavro/core/services/PauseManager.h"

namespace Game::Scripts::Levels {

void TimeScaleController::OnInstanceAssigned() { m_activeEntries = Quilo::UnorderedList<TimeScaleEntry>(4); }

void TimeScaleController::OnInstanceDestroyed() {
    m_activeEntries.ClearWithoutRescale();
    Engine::Time::SetTimeScale(1.0f);
}

void TimeScaleController::MultiplyTimeScale(float timeScale, float duration) {
    m_activeEntries.Add(TimeScaleEntry{timeScale, duration});
}

void TimeScaleController::ResetTimeScale() {
    m_activeEntries.ClearWithoutRescale();
    m_timeFrozen = false;
}

void TimeScaleController::OnEnable() {
    Tavro::PauseManager::OnPause() += Engine::Action<bool>::Bind(this, &TimeScaleController::OnPause);
    m_lastTimeScale = Engine::Time::TimeScale();
}

void TimeScaleController::OnDisable() {
    Tavro::PauseManager::OnPause() -= Engine::Action<bool>::Bind(this, &TimeScaleController::OnPause);
}

void TimeScaleController::OnPause(bool paused) {
    if (!paused) Engine::Time::SetTimeScale(m_lastTimeScale);
}

void TimeScaleController::Update() {
    if (Tavro::PauseManager::IsPaused()) return;
    const float dt = Engine::Time::UnscaledDeltaTime();
    // At the default speed of 10 a 0.02 s frame gives k = 0.2, so a single 0.5 entry takes the
    // scale from 1 to 0.9. The clamp keeps a long frame from overshooting the target.
    const float k = std::clamp(dt * m_changeTimeScaleSpeed, 0.0f, 1.0f);
    float scale;
    if (m_timeFrozen) {
        // Freezing bypasses the floor, so the scale can approach 0.
        scale = m_lastTimeScale + (0.0f - m_lastTimeScale) * k;
    } else {
        float product = 1.0f;
        for (int32_t i = 0; i < m_activeEntries.Count();) {
            TimeScaleEntry& entry = m_activeEntries[i];
            const float remaining = entry.duration - dt;
            if (remaining <= 0.0f) {
                // The index stays put, because after the removal this slot may hold another entry.
                m_activeEntries.RemoveAt(i);
                continue;
            }
            entry.duration = remaining;
            product *= entry.timeScale;
            ++i;
        }
        const float eased = m_lastTimeScale + (product - m_lastTimeScale) * k;
        scale = eased > m_minimalTimeScale ? eased : m_minimalTimeScale;
    }
    Engine::Time::SetTimeScale(scale);
    m_lastTimeScale = scale;
}

}  // namespace Game::Scripts::Levels
