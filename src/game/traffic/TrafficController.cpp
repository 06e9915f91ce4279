#include "game/traffic/TrafficController.h"

#include "engine/math/Mathf.h"

namespace Game::Scripts::Traffic {

float TrafficController::ClosestDistanceOnPath(float a, float b, float pathLength) {
    float gap = Engine::Mathf::Abs(a - b);
    return Engine::Mathf::Min(gap, pathLength - gap);
}

Engine::Task<> TrafficController::Initialize(std::vector<Vehicles::ISplinePlayerVehicle*> players,
                                             Common::PlayerProgress::RaceSettingsSE raceSettings) {
    if (m_initialized) co_return;
    m_raceSettings = raceSettings;
    // PENDING(Traffic): choose the layout, load the bot templates, build the pool and fill around players[0].
    (void)players;
    m_initialized = true;
    co_return;
}

Engine::Task<> TrafficController::SpawnAround(Vehicles::ISplinePlayerVehicle* vehicle) {
    if (m_forcedNoEnableTraffic) co_return;
    // PENDING(Traffic): place switched-off bots on the lanes ahead of the vehicle.
    (void)vehicle;
    co_return;
}

void TrafficController::DisableAllActiveBots() {
    // PENDING(Traffic): switch every active bot off.
}

}  // namespace Game::Scripts::Traffic
