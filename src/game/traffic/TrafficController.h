#pragma once
#include <vector>

#include "engine/routines/Task.h"
#include "game/common/Singleton.h"
#include "game/common/playerprogress/RaceSettingsSE.h"

namespace Engine {
class VertexPath;
}

namespace Game::Scripts::Vehicles {
class ISplinePlayerVehicle;
}

namespace Game::Scripts::Traffic {

class RoadLayout;

// The bot traffic around the player vehicles on the race's road.
// PENDING(Traffic): only the members the race calls; no bot is created, placed or driven yet.
class TrafficController : public Game::Singleton<TrafficController> {
public:
    static constexpr int kExecutionOrder = 1000;

    // Editor fields.
    Engine::VertexPath* m_path = nullptr;
    std::vector<RoadLayout*> m_layouts;
    bool m_forcedNoEnableTraffic = false;  // while true no bot is spawned

    // Completes once the pool exists and the first fill around the first vehicle is done; a second call after
    // success changes nothing. Arguments by value: the task may outlive the caller's list.
    Engine::Task<> Initialize(std::vector<Vehicles::ISplinePlayerVehicle*> players,
                              Common::PlayerProgress::RaceSettingsSE raceSettings);
    // Fills the road around one vehicle.
    Engine::Task<> SpawnAround(Vehicles::ISplinePlayerVehicle* vehicle);
    void DisableAllActiveBots();

    bool ForcedNoEnableTraffic() const { return m_forcedNoEnableTraffic; }
    void SetForcedNoEnableTraffic(bool value) { m_forcedNoEnableTraffic = value; }
    bool IsInitialized() const { return m_initialized; }

    // How far apart two distances along a looped path of that length are, the shorter way round.
    static float ClosestDistanceOnPath(float a, float b, float pathLength);

private:
    bool m_initialized = false;
    Common::PlayerProgress::RaceSettingsSE m_raceSettings;
};

}  // namespace Game::Scripts::Traffic
