#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Task.h"
#include "game/common/Singleton.h"

namespace Game::Scripts::Vehicles {
class ISplinePlayerVehicle;
class PlayerController;
}  // namespace Game::Scripts::Vehicles
namespace Game::Scripts::Cameras {
class CameraController;
class CameraSpawnOffsetProvider;
class FollowerCamera;
}  // namespace Game::Scripts::Cameras
namespace Game::Scripts::Traffic {
class TrafficController;
class Traffic;
}  // namespace Game::Scripts::Traffic

namespace Game::Scripts::Levels {

class AfterDeathBase;
class BonusLifecycleController;
class LevelRewardController;
class LevelView;
class OvertakeHandler;
class PlayerSpawner;
class PowerupController;
class RoadObjectSpawner;
class TimeScaleController;
class VehicleRecordsListener;

// The race scene's controller: at its start spawns the bike and binds the race to it, holds the scene's race
// controllers, turns a crash into the after-death rule 2 s of game time later, respawns on riding the wrong way
// and banks the run's coins at every reset, when the application quits (before the quit saves) and when the
// scene ends. A reload respawns the bike in the running scene; it never loads a scene.
class LevelController : public Singleton<LevelController> {
public:
    static constexpr int kExecutionOrder = -1000;
    static constexpr float RELOAD_LEVEL_DELAY = 2.0f;  // seconds of game time

    // Scene references.
    Engine::Ref<PlayerSpawner> m_playerSpawner;
    Engine::Ref<RoadObjectSpawner> m_roadObjectSpawner;
    Engine::Ref<Traffic::TrafficController> m_trafficController;  // optional
    Engine::Ref<Vehicles::PlayerController> m_playerController;
    Engine::Ref<Cameras::CameraController> m_cameraController;
    Engine::Ref<PowerupController> m_powerupController;
    Engine::Ref<TimeScaleController> m_timeScaleController;
    Engine::Ref<LevelRewardController> m_rewardController;
    Engine::Ref<OvertakeHandler> m_overtakeHandler;
    Engine::Ref<LevelView> m_view;
    Engine::Ref<Cameras::CameraSpawnOffsetProvider> m_cameraSpawnOffsetProvider;
    Engine::Ref<Levels::VehicleRecordsListener> m_vehicleRecordsListener;
    std::vector<Engine::Ref<AfterDeathBase>> _afterDeathBases;  // run in list order after a crash
    Engine::Ref<Traffic::Traffic> _oldTraffic;                    // unused
    Engine::Ref<Cameras::FollowerCamera> m_followerCamera;
    Engine::Ref<BonusLifecycleController> m_bonusLifecycleController;  // optional

    Vehicles::PlayerController* playerController() const { return m_playerController.Get(); }
    Traffic::TrafficController* trafficController() const { return m_trafficController.Get(); }
    Cameras::CameraController* cameraController() const { return m_cameraController.Get(); }
    LevelRewardController* rewardController() const { return m_rewardController.Get(); }
    OvertakeHandler* overtakeHandler() const { return m_overtakeHandler.Get(); }
    Levels::VehicleRecordsListener* vehicleRecordsListener() const { return m_vehicleRecordsListener.Get(); }

    // Null before the player list exists, and (logged) while it is empty.
    Vehicles::ISplinePlayerVehicle* GetActivePlayer() const;

    // Resets the run: records, banking, the pending after-death, time scale, respawn, traffic, HUD, camera.
    // Without arguments it banks and resets traffic always; with applyRewards it banks only when asked and
    // resets traffic only outside an online room.
    void ReloadLevel();
    void ReloadLevel(bool applyRewards);
    // Starts the delayed after-death routine unless one was started since the last reload.
    void ReloadLevelWithDelay();
    void ResetCameraToPlayer();

    // Appends a bike and makes the first one the active player. The start sequence adds the spawned bike; a
    // scene (or a test) that places its own bike adds it before the start.
    void AddPlayer(Vehicles::ISplinePlayerVehicle* player);

    // The start sequence, started with the component; a failure inside ends it and is kept here.
    const Engine::Task<>& startSequence() const { return m_startSequence; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

protected:
    void OnInstanceDestroyed() override;

private:
    Engine::Task<> StartSequence();
    // Opens the first race's steering choice when the player has never confirmed one; true when opened.
    bool OfferSteeringChoice();
    void UserInputSelectFirstTime_OnSelectionCompleted();
    void IsBackwardGoing_OnValueChanged(bool backward);
    void Application_OnQuitting();
    void ResetLevel(bool applyRewards, bool resetTraffic);
    void StopReloadRoutine();
    Engine::Routine ReloadLevelAfterDelay();
    void PlayerController_OnCrushed(Engine::Vector3 impulse);
    void PlayerController_OnBackwardMovementRecorded();

    std::vector<Engine::Ref<Vehicles::ISplinePlayerVehicle>> m_players;
    bool m_hasPlayers = false;  // the player list exists
    int32_t m_activePlayerIndex = 0;
    Engine::RoutineHandle m_reloadLevelRoutine;
    Engine::Task<> m_startSequence;
    Engine::Ref<Vehicles::PlayerController> m_backwardSubscription;  // the controller whose wrong-way flag is shown
};

}  // namespace Game::Scripts::Levels
