#include "game/levels/LevelController.h"

#include "engine/events/Action.h"
#include "engine/io/Log.h"
#include "game/levels/AfterDeathBase.h"
#include "game/levels/TimeScaleController.h"
#include "game/levels/VehicleRecordsListener.h"
#include "game/netcode/NetworkView.h"
#include "game/vehicles/ISplinePlayerVehicle.h"
#include "game/vehicles/PlayerController.h"

namespace Game::Scripts::Levels {

void LevelController::OnEnable() {
    if (auto* controller = m_playerController.Get()) {
        controller->crushed() += Engine::Action<Engine::Vector3>::Bind(this, &LevelController::PlayerController_OnCrushed);
        controller->OnBackwardMovementRecorded +=
            Engine::Action<>::Bind(this, &LevelController::PlayerController_OnBackwardMovementRecorded);
    }
}

void LevelController::OnDisable() {
    if (auto* controller = m_playerController.Get()) {
        controller->crushed() -= Engine::Action<Engine::Vector3>::Bind(this, &LevelController::PlayerController_OnCrushed);
        controller->OnBackwardMovementRecorded -=
            Engine::Action<>::Bind(this, &LevelController::PlayerController_OnBackwardMovementRecorded);
    }
}

void LevelController::OnInstanceDestroyed() {
    StopReloadRoutine();
    // PENDING(LevelRewardController): m_rewardController->ApplyRewards() banks the run's coins.
}

void LevelController::AddPlayer(Vehicles::ISplinePlayerVehicle* player) {
    if (!m_hasPlayers) {
        m_players.reserve(4);
        m_hasPlayers = true;
    }
    m_players.push_back(player);
    m_activePlayerIndex = 0;
}

Vehicles::ISplinePlayerVehicle* LevelController::GetActivePlayer() const {
    if (!m_hasPlayers) return nullptr;
    if (m_players.empty()) {
        Engine::Log::Info("<color=red>ERROR No Players! m_players.Count == 0</color>", this);
        return nullptr;
    }
    return m_players[static_cast<size_t>(m_activePlayerIndex)];
}

void LevelController::ReloadLevel() { ResetLevel(true, true); }

// Inside a room the traffic is shared, so only the form without arguments resets it there.
void LevelController::ReloadLevel(bool applyRewards) { ResetLevel(applyRewards, !Netcode::NetworkView::InRoom()); }

void LevelController::ResetLevel(bool applyRewards, bool resetTraffic) {
    if (auto* records = m_vehicleRecordsListener.Get()) records->Reload();
    // PENDING(Bonuses): stop the temporary bonuses before banking
    if (applyRewards) {
        // PENDING(LevelRewardController): m_rewardController->ApplyRewards() banks the run's coins.
    }
    StopReloadRoutine();
    if (auto* timeScale = m_timeScaleController.Get()) timeScale->ResetTimeScale();
    if (auto* controller = m_playerController.Get()) controller->ReinitializeVehicle();
    if (resetTraffic && m_trafficController) {
        // PENDING(TrafficController): DisableAllActiveBots, then SpawnAround the active player's bike.
    }
    // PENDING(LevelView): m_view->ShowGameUI().
    ResetCameraToPlayer();
}

void LevelController::ReloadLevelWithDelay() {
    if (m_reloadLevelRoutine) return;
    m_reloadLevelRoutine = StartRoutine(ReloadLevelAfterDelay());
}

void LevelController::StopReloadRoutine() {
    if (!m_reloadLevelRoutine) return;
    StopRoutine(m_reloadLevelRoutine);
    m_reloadLevelRoutine = Engine::RoutineHandle();
}

Engine::Routine LevelController::ReloadLevelAfterDelay() {
    co_await Engine::WaitSeconds(RELOAD_LEVEL_DELAY);
    for (const auto& rule : _afterDeathBases)
        if (auto* afterDeath = rule.Get()) afterDeath->TryCallAfterDeath();
}

void LevelController::ResetCameraToPlayer() {
    // PENDING(CameraController): target the bike, place the follower camera at the spawn offset for the bike's
    // path distance (in the bike's local frame) and make it the active camera behaviour.
}

void LevelController::PlayerController_OnCrushed(Engine::Vector3 /*impulse*/) { ReloadLevelWithDelay(); }

void LevelController::PlayerController_OnBackwardMovementRecorded() { ReloadLevel(); }

}  // namespace Game::Scripts::Levels
