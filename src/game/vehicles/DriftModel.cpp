/*
 * Runs a drift from activation to payout. ActivateDriftMode clears the score and starts a short
 * timer, UpdateDrift restarts that timer on each drifting frame and adds to the score, and the
 * timer running out calls StopDriftMode, which pays the coins. FailedDrift takes the same way out
 * but marks the drift failed first, so nothing is paid.
 */
#include "game/vehicles/DriftModel.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/common/extensions/Extensions.h"
#include "game/currency/CurrencyType.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelRewardController.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "game/vehicles/VehicleConfigBase.h"

namespace Game::Scripts::Vehicles {

using Engine::Mathf;

void DriftModel::Awake() {
    // Held as a function rather than a routine, since every start needs a new Timer().
    m_timer = std::make_unique<CoroutineHandler>(this, [this] { return Timer(); });
}

Engine::Routine DriftModel::Timer() {
    co_await Engine::WaitSeconds(DRIFT_NOT_TURN_TIMER);
    StopDriftMode();
}

void DriftModel::Initialize(SplinePlayerMotorcycle* motorcycle) { _splinePlayerMotorcycle = motorcycle; }

// Without a config the speed counts uncompensated; without a motorcycle it is 0, which is below
// the drift threshold.
float DriftModel::CompensatedSpeed() const {
    const SplinePlayerMotorcycle* bike = _splinePlayerMotorcycle.Get();
    if (!bike) return 0.0f;
    return bike->speed() * (bike->config() ? bike->config()->SpeedCompensationValue() : 1.0f);
}

bool DriftModel::IsCanActivateDriftMode() const {
    const SplinePlayerMotorcycle* bike = _splinePlayerMotorcycle.Get();
    return bike && bike->speed() >= SPEED_FOR_DRIFT && bike->automaticGearboxMode() == 1;
}

bool DriftModel::IsDriftPossible() const {
    // Brake input is rounded, so a light touch below 0.5 still allows drifting. Turn counts in
    // both directions through its absolute value.
    const SplinePlayerMotorcycle* bike = _splinePlayerMotorcycle.Get();
    return bike && CompensatedSpeed() >= SPEED_FOR_DRIFT && bike->automaticGearboxMode() == 1 &&
           bike->gas() > 0.1f && Mathf::RoundToInt(bike->brake()) == 0 &&
           std::abs(bike->turn()) > INPUT_TURN_FOR_DRIFT;
}

void DriftModel::ActivateDriftMode() {
    _driftScoreFloat = 0.0f;
    m_driftScore = 0;
    m_driftBodyRotation = 0.0f;
    m_isDrifting = false;
    m_failed = false;
    IsDriftModeActive.SetValue(true);
    // Started here too, so a mode in which no drift ever happens also ends.
    if (m_timer) m_timer->StartCoroutine();
}

void DriftModel::UpdateDrift(float deltaTime) {
    SplinePlayerMotorcycle* bike = _splinePlayerMotorcycle.Get();
    if (!IsDriftPossible()) {
        m_isDrifting = false;
        // Follows the body's actual yaw while not drifting, so the next drift blends from where
        // the body stands. The timer is left running here, which lets a short break pass without
        // ending the mode.
        if (bike && bike->Body()) m_driftBodyRotation = bike->Body()->LocalEulerAngles().y;
        return;
    }
    if (m_timer) m_timer->StartCoroutine();
    m_isDrifting = true;
    m_driftBodyRotation = Mathf::LerpAngle(m_driftBodyRotation, bike->turn() * _driftSettings.MaxAngle,
                                           _driftSettings.LerpAngleSpeed * deltaTime);
    // Rises from 0 at the threshold to 1 at MAX_SPEED: a speed of 105 gives (105 - 10) / 190 =
    // 0.5.
    const float speedFactor = Mathf::Clamp01((CompensatedSpeed() - SPEED_FOR_DRIFT) / (MAX_SPEED - SPEED_FOR_DRIFT));
    // Summed as a float because one frame may earn less than a point: 20 degrees, factor 0.5,
    // multiplier 2 and 0.02 s add 0.4, which rounding per frame would drop.
    _driftScoreFloat += std::abs(ExtensionsSpace::Extensions::WrapAngle(m_driftBodyRotation)) * speedFactor *
                        _driftSettings.DriftScoreMultiplier * deltaTime;
    m_driftScore = Mathf::RoundToInt(_driftScoreFloat);
}

void DriftModel::FailedDrift() {
    if (!IsDriftModeActive.Value()) return;
    // Must be set before StopDriftMode, which reads it to withhold the reward.
    m_failed = true;
    StopDriftMode();
}

void DriftModel::StopDriftMode() {
    IsDriftModeActive.SetValue(false);
    if (m_timer) m_timer->StopCoroutine();
    if (m_failed || m_driftScore == 0) return;
    if (!Levels::LevelController::HasInstance()) return;
    if (auto* rewards = Levels::LevelController::Instance()->rewardController())
        rewards->AddReward(Currency::CurrencyType::Coins, m_driftScore);
}

}  // namespace Game::Scripts::Vehicles
