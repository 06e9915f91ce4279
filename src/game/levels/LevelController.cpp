/*
 * Runs a race as one start coroutine followed by event handlers. StartSequence spawns the bike,
 * hands it to the player controller, camera, traffic, view and records, announces the race on the
 * quest bus, then either lets time run or opens the steering choice. After that a crash starts a
 * delayed routine that asks the after-death rules to act, while riding backwards resets the run at
 * once. Both ReloadLevel forms share ResetLevel, which also cancels a pending crash wait.
 */
#include "game/levels/LevelController.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Action.h"
#include "engine/io/Log.h"
#include "engine/spline/VertexPath.h"
#include "engine/ui/Text.h"
#include "game/analytics/PlayerAnalytics.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/CameraSpawnOffsetProvider.h"
#include "game/cameras/FollowerCamera.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/levels/AfterDeathBase.h"
#include "game/levels/LevelRewardController.h"
#include "game/levels/PlayerSpawner.h"
#include "game/levels/TimeScaleController.h"
#include "game/levels/VehicleRecordsListener.h"
#include "game/levels/bonuses/BonusLifecycleController.h"
#include "game/levels/ui/LevelView.h"
#include "game/levels/ui/UserInputSelectFirstTime.h"
#include "game/netcode/NetworkView.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/race/InitRaceEvent.h"
#include "game/questsmodule/questsimplementations/visitanytrack/VisitAnyTrackEvent.h"
#include "game/traffic/TrafficController.h"
#include "game/vehicles/ISplinePlayerVehicle.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "tavro/ads/AdsManager.h"

namespace Game::Scripts::Levels {

namespace {

// Throws instead of returning null, so callers can use the result directly. Inside StartSequence
// the exception ends the sequence at that point.
Common::PlayerProgress::PlayerProgressSE& Progress() {
    auto* service = Common::GameContext::PlayerProgressService();
    auto* progress = service ? service->Progress() : nullptr;
    if (!progress) throw std::runtime_error("LevelController: no player progress");
    return *progress;
}

}  // namespace

void LevelController::OnEnable() {
    if (auto* controller = m_playerController.Get()) {
        controller->crushed() += Engine::Action<Engine::Vector3>::Bind(this, &LevelController::PlayerController_OnCrushed);
        controller->OnBackwardMovementRecorded +=
            Engine::Action<>::Bind(this, &LevelController::PlayerController_OnBackwardMovementRecorded);
    }
}

// Mirrors OnEnable with the same target and methods, so disabling and enabling again does not
// leave two subscriptions. The wrong-way flag is not part of this pair; it is released in
// OnInstanceDestroyed.
void LevelController::OnDisable() {
    if (auto* controller = m_playerController.Get()) {
        controller->crushed() -= Engine::Action<Engine::Vector3>::Bind(this, &LevelController::PlayerController_OnCrushed);
        controller->OnBackwardMovementRecorded -=
            Engine::Action<>::Bind(this, &LevelController::PlayerController_OnBackwardMovementRecorded);
    }
}

void LevelController::Start() { m_startSequence = StartSequence(); }

void LevelController::OnInstanceDestroyed() {
    // The routine is stopped first because it works on this controller's rule list. Banking here
    // catches coins earned since the last reset; amounts already banked are zero by now and are
    // not paid twice.
    StopReloadRoutine();
    if (auto* rewards = m_rewardController.Get()) rewards->ApplyRewards();
    if (auto* controller = m_backwardSubscription.Get())
        controller->IsBackwardGoing().OnValueChanged -=
            Engine::Action<bool>::Bind(this, &LevelController::IsBackwardGoing_OnValueChanged);
}

// Each wait may outlive this controller or the bike; the sequence then ends there.
Engine::Task<> LevelController::StartSequence() {
    // After every co_await this reference is tested before any member is touched, since the object
    // behind "this" may be gone when the coroutine resumes.
    Engine::Ref<LevelController> self(this);
    // Sampled once before the first wait, so joining or leaving a room during the start does not
    // change which settings are used.
    const bool offline = !Netcode::NetworkView::InRoom();

    if (!m_hasPlayers) {
        m_players.reserve(4);
        m_hasPlayers = true;
    }
    Vehicles::ISplinePlayerVehicle* spawned = nullptr;
    if (auto* spawner = m_playerSpawner.Get()) spawned = co_await spawner->Initialize();
    if (!self || !spawned) co_return;
    Engine::Ref<Vehicles::ISplinePlayerVehicle> bike(spawned);
    // Must come before ResetCameraToPlayer and the traffic start, which both take the bike from
    // the player list.
    AddPlayer(spawned);

    co_await Engine::NextFrame{};
    if (!self || !bike) co_return;
    if (auto* controller = m_playerController.Get()) controller->SetVehicle(bike.Get());
    ResetCameraToPlayer();

    Common::PlayerProgress::RaceSettingsSE raceSettings;
    if (offline) {
        raceSettings = Progress().RaceSettings;
    } else {
        // PENDING(RoomParams): the RaceSettings of the room parameters; the defaults until rooms exist.
    }
    if (auto* traffic = m_trafficController.Get()) {
        // A race without traffic still runs.
        try {
            co_await traffic->Initialize(m_players, raceSettings);
        } catch (const std::exception& e) {
            Engine::Log::Exception(std::string("LevelController: traffic stays off: ") + e.what());
        }
        // Reached after a successful start and after a caught failure alike, as either may come
        // back after a wait.
        if (!self || !bike) co_return;
    }

    co_await Engine::NextFrame{};
    if (!self || !bike) co_return;
    if (auto* controller = m_playerController.Get()) controller->SetAutomaticGearboxMode(1);
    if (auto* view = m_view.Get()) {
        co_await view->Initialize(bike.Get());
        if (!self || !bike) co_return;
    }
    if (auto* records = m_vehicleRecordsListener.Get()) {
        auto* controller = m_playerController.Get();
        records->Initialize(controller ? controller->splinePlayerMotorcycle() : nullptr);
    }

    // The quest events go out once the bike, traffic and view have been set up. Without a vehicle
    // config the race event keeps its default VehicleID.
    auto& bus = QuestsModule::Scripts::Core::QuestsContext::EventBus();
    bus.Invoke(QuestsModule::Scripts::QuestsImplementations::VisitAnyTrack::VisitAnyTrackEvent{});
    QuestsModule::Scripts::QuestsImplementations::Race::InitRaceEvent initRace;
    if (auto* config = bike->config()) initRace.VehicleID = config->stringId();
    initRace.RaceName = Progress().SelectedMap;
    bus.Invoke(initRace);

    const bool choiceOpened = OfferSteeringChoice();
    Tavro::AdsManager::HideSmallBanner();
    // When the choice is open, time stays frozen and the game UI stays unshown here; the selection
    // handler does both steps later.
    if (!choiceOpened) {
        if (auto* timeScale = m_timeScaleController.Get()) timeScale->FreezeTime(false);
        if (auto* view = m_view.Get()) view->ShowGameUI();
    }

    if (auto* controller = m_playerController.Get()) {
        // Remembers which controller was subscribed to, so the destroy step unsubscribes from that
        // one even if m_playerController has been reassigned since.
        m_backwardSubscription = controller;
        controller->IsBackwardGoing().OnValueChanged +=
            Engine::Action<bool>::Bind(this, &LevelController::IsBackwardGoing_OnValueChanged);
    }
}

bool LevelController::OfferSteeringChoice() {
    auto* view = m_view.Get();
    auto* choice = view ? view->userInputSelectFirstTime() : nullptr;
    // False tells the caller to start the race itself, which also covers a scene without a view or
    // without the choice.
    if (!choice || !choice->IsNeedToShow()) return false;
    if (auto* timeScale = m_timeScaleController.Get()) timeScale->FreezeTime(true);
    choice->Show();
    choice->OnSelectionCompleted +=
        Engine::Action<>::Bind(this, &LevelController::UserInputSelectFirstTime_OnSelectionCompleted);
    return true;
}

void LevelController::UserInputSelectFirstTime_OnSelectionCompleted() {
    auto* view = m_view.Get();
    // Unsubscribes first, so one opened choice starts the race once. The analytics name ends in
    // the stored steering number: a value of 2 is logged with the suffix "_2".
    if (auto* choice = view ? view->userInputSelectFirstTime() : nullptr)
        choice->OnSelectionCompleted -=
            Engine::Action<>::Bind(this, &LevelController::UserInputSelectFirstTime_OnSelectionCompleted);
    if (auto* timeScale = m_timeScaleController.Get()) timeScale->FreezeTime(false);
    if (view) view->ShowGameUI();
    const int32_t steering = Progress().GameSettings.SteeringType.Value();
    Analytics::PlayerAnalytics::Log(std::string(Analytics::PlayerAnalytics::SELECTED_STEERING_FIRST_TIME) + "_" +
                                    std::to_string(steering));
}

void LevelController::IsBackwardGoing_OnValueChanged(bool backward) {
    auto* view = m_view.Get();
    if (auto* text = view ? view->wrongWayText() : nullptr) text->gameObject()->SetActive(backward);
}

void LevelController::AddPlayer(Vehicles::ISplinePlayerVehicle* player) {
    if (!m_hasPlayers) {
        m_players.reserve(4);
        m_hasPlayers = true;
    }
    m_players.push_back(player);
    // Set to 0 on each call, so the first bike stays active. With a scene bike added before the
    // start, the spawned one lands at index 1 and GetActivePlayer still uses index 0.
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

// The order matters: bonuses end before banking resets the multipliers, and the bike respawns
// before traffic and camera are placed around it.
void LevelController::ResetLevel(bool applyRewards, bool resetTraffic) {
    if (auto* records = m_vehicleRecordsListener.Get()) records->Reload();
    // A bonus ending at the respawn would restore the multiplier it saved over the one banking resets.
    if (auto* bonuses = m_bonusLifecycleController.Get()) bonuses->StopAllBonuses();
    if (applyRewards)
        if (auto* rewards = m_rewardController.Get()) rewards->ApplyRewards();
    // Drops an after-death still waiting from before the reset. After a crash at 10 s and a reload
    // at 11 s of game time, the rules due at 12 s do not run on the new run.
    StopReloadRoutine();
    if (auto* timeScale = m_timeScaleController.Get()) timeScale->ResetTimeScale();
    if (auto* controller = m_playerController.Get()) controller->ReinitializeVehicle();
    if (auto* traffic = m_trafficController.Get(); traffic && resetTraffic) {
        // Old bots are cleared before new ones are spawned around the respawned bike. Without an
        // active player the road is left without a new spawn.
        traffic->DisableAllActiveBots();
        if (auto* player = GetActivePlayer()) (void)traffic->SpawnAround(player);
    }
    if (auto* view = m_view.Get()) view->ShowGameUI();
    ResetCameraToPlayer();
}

void LevelController::ReloadLevelWithDelay() {
    // Only StopReloadRoutine empties this handle, so several crash events from one fall start one
    // wait, not one each.
    if (m_reloadLevelRoutine) return;
    m_reloadLevelRoutine = StartRoutine(ReloadLevelAfterDelay());
}

void LevelController::StopReloadRoutine() {
    if (!m_reloadLevelRoutine) return;
    StopRoutine(m_reloadLevelRoutine);
    // Clearing the handle is what lets the next crash start a routine again.
    m_reloadLevelRoutine = Engine::RoutineHandle();
}

Engine::Routine LevelController::ReloadLevelAfterDelay() {
    co_await Engine::WaitSeconds(RELOAD_LEVEL_DELAY);
    // Each rule decides for itself whether to act, and references to destroyed rules are skipped.
    for (const auto& rule : _afterDeathBases)
        if (auto* afterDeath = rule.Get()) afterDeath->TryCallAfterDeath();
}

void LevelController::ResetCameraToPlayer() {
    auto* camera = m_cameraController.Get();
    if (!camera) return;
    Vehicles::ISplinePlayerVehicle* player = GetActivePlayer();
    Engine::Transform* bike = player ? player->transform() : nullptr;
    if (!bike) return;
    camera->SetTarget(bike);
    auto* follower = m_followerCamera.Get();
    if (!follower) return;
    if (auto* offsets = m_cameraSpawnOffsetProvider.Get()) {
        // The offset depends on how far along its path the bike is; without a path, distance 0 is
        // used.
        const Engine::VertexPath* path = player->path();
        const float distance = path ? path->FastClosestDistance(bike->Position()).distance : 0.0f;
        // The offset is added in world space and then converted to the bike's local space. A bike
        // at (10, 0, 50) with offset (0, 3, -6) gives the point (10, 3, 44); for an unrotated,
        // unscaled bike that converts back to (0, 3, -6), while a turned bike gets different local
        // numbers.
        const Engine::Vector3 at = bike->Position() + offsets->GetOffset(distance);
        follower->SetPositionOffset(bike->WorldToLocalMatrix().MultiplyPoint3x4(at));
    }
    // Also runs without an offset provider; the follower then keeps the offset it had.
    camera->SetCameraBehaviour(follower);
}

void LevelController::PlayerController_OnCrushed(Engine::Vector3 /*impulse*/) { ReloadLevelWithDelay(); }

// Respawns immediately, without the crash delay, and banks the coins and resets traffic even
// inside a room.
void LevelController::PlayerController_OnBackwardMovementRecorded() { ReloadLevel(); }

}  // namespace Game::Scripts::Levels
