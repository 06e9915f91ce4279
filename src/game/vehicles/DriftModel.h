#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/observable/ObservableValue.h"
#include "game/utils/CoroutineHandler.h"
#include "game/vehicles/DriftSettings.h"

namespace Game::Scripts::Vehicles {

class SplinePlayerMotorcycle;

// Scores sustained turning at speed while drift mode is active; the mode ends half a second after the last
// drifting frame and pays its score as run coins unless the drift failed.
class DriftModel : public Engine::Behaviour {
public:
    static constexpr float SPEED_FOR_DRIFT = 10.0f;
    static constexpr float INPUT_TURN_FOR_DRIFT = 0.3f;
    static constexpr float DRIFT_NOT_TURN_TIMER = 0.5f;  // seconds of game time
    static constexpr float MAX_SPEED = 200.0f;

    DriftSettings _driftSettings;
    Observable::ObservableValue<bool> IsDriftModeActive{false};

    int32_t DriftScore() const { return m_driftScore; }
    float DriftBodyRotation() const { return m_driftBodyRotation; }  // degrees
    bool IsDrifting() const { return m_isDrifting; }
    bool Failed() const { return m_failed; }

    void Initialize(SplinePlayerMotorcycle* motorcycle);
    bool IsCanActivateDriftMode() const;
    void ActivateDriftMode();
    // Each frame while the mode is active.
    void UpdateDrift(float deltaTime);
    void FailedDrift();
    void StopDriftMode();

    void Awake() override;

private:
    bool IsDriftPossible() const;
    float CompensatedSpeed() const;
    Engine::Routine Timer();

    Engine::Ref<SplinePlayerMotorcycle> _splinePlayerMotorcycle;
    std::unique_ptr<CoroutineHandler> m_timer;
    float _driftScoreFloat = 0.0f;
    int32_t m_driftScore = 0;
    float m_driftBodyRotation = 0.0f;
    bool m_isDrifting = false;
    bool m_failed = false;
};

}  // namespace Game::Scripts::Vehicles
