/*
 * Assembles a playable race around an already built road by adding components to a "Level" object
 * and connecting them through their fields. BuildRace first stores the road layouts and pickup
 * list in RaceAssets, which owns them while traffic and the pickup spawner use raw pointers.
 * Input, player, rewards, traffic and bonuses follow, then lights, cameras and the HUD. The HUD
 * needs the input senders, while rewards and bonuses need the HUD's views, so those links are made
 * after it exists. LevelController comes last, since it points at most of the other parts.
 */
#include "content/scenes/LevelRace.h"

#include <memory>
#include <string>
#include <vector>

#include "content/ride/AxisRideInput.h"
#include "content/road/RoadBuilder.h"
#include "content/scenery/LampPosts.h"
#include "content/scenes/LevelHud.h"
#include "content/scenes/LevelRoads.h"
#include "content/scenes/LevelTraffic.h"
#include "content/templates/PickupTemplates.h"
#include "content/templates/TrafficTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/events/Action.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"
#include "game/assetsmanagement/AssetsList.h"
#include "game/assetsmanagement/MotorcyclesAssetsConfig.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/CameraSpawnOffsetProvider.h"
#include "game/cameras/DeathPathFollower.h"
#include "game/cameras/FollowerCamera.h"
#include "game/cameras/RagdollCameraController.h"
#include "game/cameras/SmoothFollowScript.h"
#include "game/input/InputSender.h"
#include "game/levels/AfterDeathLocal.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelInputHandler.h"
#include "game/levels/LevelRewardController.h"
#include "game/levels/LevelRewardView.h"
#include "game/levels/LightControl.h"
#include "game/levels/OvertakeHandler.h"
#include "game/levels/PlayerSpawner.h"
#include "game/levels/TimeScaleController.h"
#include "game/levels/TunnelLightDisabler.h"
#include "game/levels/ui/LevelView.h"
#include "game/levels/VehicleRecordsListener.h"
#include "game/levels/bonuses/BonusLifecycleController.h"
#include "game/levels/bonuses/BonusViewSystem.h"
#include "game/levels/bonuses/DoublePointsBonusActivator.h"
#include "game/levels/bonuses/MaxPowerBonusActivator.h"
#include "game/levels/bonuses/NoTrafficBonusActivator.h"
#include "game/levels/bonuses/PointsBonusActivator.h"
#include "game/levels/bonuses/SlowMotionBonusActivator.h"
#include "game/levels/bonuses/TimeScaleMotionBonusActivator.h"
#include "game/levels/powerups/PowerupController.h"
#include "game/levels/powerups/ProbabilityObjectList.h"
#include "game/levels/powerups/RoadObjectSpawner.h"
#include "game/traffic/RoadLayout.h"
#include "game/traffic/TrafficController.h"
#include "game/vehicles/PlayerController.h"

namespace Content::Levels {
namespace {

using namespace Game::Scripts;
namespace Race = Game::Scripts::Levels;

constexpr const char* kMotorcycles = "MotorcyclesAssetsConfig";
constexpr float kStreetLightSpacing = 60.0f;  // m of path between street lights on one side
constexpr float kStreetLightHeight = 7.0f;
constexpr float kStreetLightTunnelReach = 14.0f;  // m past the tunnel's end its last roof segment may reach
// m of road either side of the bike that holds traffic: about 2 s ahead at the bikes' top speeds.
constexpr float kTrafficRadius = 150.0f;

// The scene's own data the race components point at, and the crash camera's hold on the bike's crash and
// respawn.
class RaceAssets final : public Engine::Behaviour {
public:
    // Held through unique_ptr so the addresses given to TrafficController and RoadObjectSpawner
    // survive a move or growth of the vector. Don't replace or remove entries while the race runs.
    std::vector<std::unique_ptr<Traffic::RoadLayout>> layouts;  // the first is the road as built
    // RoadObjectSpawner keeps a raw pointer to this list.
    std::unique_ptr<Race::ProbabilityObjectList> pickups;
    Engine::Ref<Vehicles::PlayerController> player;
    Engine::Ref<Cameras::RagdollCameraController> crashCamera;

    // The player has to be assigned before this runs, because a null player means no subscription
    // at all. The crash camera may be set later: the handlers look it up only when an event fires.
    void Awake() override {
        if (auto* controller = player.Get()) {
            controller->crushed() += onCrash;
            controller->reinitialized() += onRespawn;
        }
    }
    // The handlers capture this, so leaving them on a player that outlives this component would
    // call into a destroyed object.
    void OnDestroy() override {
        if (auto* controller = player.Get()) {
            controller->crushed() -= onCrash;
            controller->reinitialized() -= onRespawn;
        }
    }

private:
    // Kept as members so that Awake and OnDestroy add and remove the same handlers. A crash passes
    // its velocity to the ragdoll camera, and a respawn leaves that mode again; without a camera
    // both do nothing.
    Engine::Action<Engine::Vector3> onCrash{[this](Engine::Vector3 velocity) {
        if (auto* camera = crashCamera.Get()) camera->EnterRagdollMode(velocity);
    }};
    Engine::Action<> onRespawn{[this] {
        if (auto* camera = crashCamera.Get()) camera->ExitRagdollMode();
    }};
};

// The pool's cars live under their own root object.
Traffic::TrafficController* BuildTraffic(RaceAssets& assets, Engine::PathHolder* road) {
    auto* go = Engine::GameObject::Create("Traffic");
    auto* traffic = go->AddComponent<Traffic::TrafficController>();
    traffic->m_pathHolder = road;
    traffic->m_holder = go->transform();
    // Borrowed pointers in the same order as in RaceAssets, so the road as built stays first.
    for (const auto& layout : assets.layouts) traffic->m_layouts.push_back(layout.get());
    traffic->m_botsList = TrafficBotsList();
    traffic->m_spawnRadius = kTrafficRadius;
    return traffic;
}

// Creates a named input channel under the given parent. The bounds give its range: 0 to 1 for gas
// and brake, -1 to 1 for turning.
Input::InputSender* Sender(const char* name, Engine::Transform* parent, float low, float high) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(parent);
    auto* sender = go->AddComponent<Input::InputSender>();
    sender->m_inputBounds = {low, high};
    return sender;
}

// T must have a _bonusType field. Returning the concrete type lets the caller set fields only that
// activator has, such as _bonusValue.
template <class T>
T* Activator(Engine::GameObject* holder, Race::BonusType type) {
    auto* activator = holder->AddComponent<T>();
    activator->_bonusType = type;
    return activator;
}

// Puts all activators on one holder and sorts them into instant ones, which only add points, and
// temporary ones, which have a timer icon in the HUD. FastMotion is served by the TimeScaleMotion
// activator, while SlowMotion has its own class.
void BuildBonuses(Race::BonusLifecycleController& bonuses, Engine::GameObject* holder) {
    auto* points500 = Activator<Race::PointsBonusActivator>(holder, Race::BonusType::Points500);
    points500->_bonusValue = 500;
    auto* points1500 = Activator<Race::PointsBonusActivator>(holder, Race::BonusType::Points1500);
    points1500->_bonusValue = 1500;
    bonuses._instantBonusActivators = {points500, points1500};
    bonuses._temporaryBonusActivators = {
        Activator<Race::DoublePointsBonusActivator>(holder, Race::BonusType::DoublePoints),
        Activator<Race::MaxPowerBonusActivator>(holder, Race::BonusType::MaxPower),
        Activator<Race::NoTrafficBonusActivator>(holder, Race::BonusType::NoTraffic),
        Activator<Race::SlowMotionBonusActivator>(holder, Race::BonusType::SlowMotion),
        Activator<Race::TimeScaleMotionBonusActivator>(holder, Race::BonusType::FastMotion),
    };
}

Engine::Light* BuildSun(const LevelRoad& level) {
    auto* go = Engine::GameObject::Create("Directional Light");
    go->transform()->SetRotation(Engine::Quaternion::Euler({50.0f, -30.0f, 0.0f}));
    auto* sun = go->AddComponent<Engine::Light>();
    sun->SetType(Engine::LightType::Directional);
    // Night dims the sun instead of leaving it out, so the tunnel parts have a directional light
    // to refer to in either case.
    sun->SetIntensity(level.night ? 0.15f : 1.0f);
    sun->SetShadows(Engine::LightShadows::Soft);
    return sun;
}

// Lamps on both sides, staggered, over the whole loop.
std::vector<Engine::Ref<Engine::Light>> BuildStreetLights(const Engine::VertexPath& path, const LevelRoad& level) {
    std::vector<Engine::Ref<Engine::Light>> lights;
    auto* holder = Engine::GameObject::Create("StreetLights");
    const float side = level.layout.HalfWidth();
    std::vector<Content::Scenery::LampPlace> posts;
    int32_t n = 0;
    // Steps of half the spacing with alternating sides give lights at 0, 30, 60 and 90 m: the even
    // ones on one side, the odd ones on the other, each side 60 m apart. The end of the path is
    // left out, since on a closed loop it is the point where the first light stands.
    for (float d = 0.0f; d < path.Length(); d += 0.5f * kStreetLightSpacing, ++n) {
        const float offset = n % 2 == 0 ? side : -side;
        auto* go = Engine::GameObject::Create("StreetLight" + std::to_string(n));
        go->transform()->SetParent(holder->transform());
        // The offset moves the point sideways to the road's edge; the height is then added along
        // world up.
        go->transform()->SetPosition(Road::PointOnRoad(path, d, offset) + Engine::Vector3::Up() * kStreetLightHeight);
        // No pole where the tunnel's roof would stand in its way.
        const bool covered = level.tunnelEnd > level.tunnelStart && d > level.tunnelStart - 2.0f &&
                             d < level.tunnelEnd + kStreetLightTunnelReach;
        // With a tunnel from 100 to 200 m, places strictly between 98 and 214 m get no pole, so
        // the lights at 120, 150, 180 and 210 m hang without one. A tunnel end that isn't past its
        // start means no tunnel, and each light gets a pole. The sign tells which side of the road
        // the pole is on.
        if (!covered) posts.push_back({d, offset > 0.0f ? 1.0f : -1.0f, go->transform()->Position()});
        auto* light = go->AddComponent<Engine::Light>();
        light->SetType(Engine::LightType::Point);
        light->SetColor(Engine::Color(1.0f, 0.85f, 0.6f, 1.0f));
        light->SetIntensity(1.5f);
        light->SetRange(25.0f);
        light->SetShadows(Engine::LightShadows::Hard);
        // Covered places are included: only the pole is skipped, never the light.
        lights.emplace_back(light);
    }
    // Called once after the loop, when the whole list of poles is known.
    Content::Scenery::BuildLampPosts(path, level.layout, posts);
    return lights;
}

// The camera parts LevelController needs. The crash camera isn't among them because it is reached
// through RaceAssets.
struct RaceCameras {
    Cameras::CameraController* controller = nullptr;
    Cameras::FollowerCamera* follower = nullptr;
    Cameras::CameraSpawnOffsetProvider* offsets = nullptr;
};

// Creates one camera with two scripts that can drive it: the follower for riding and a smooth
// follow for crashes. The ragdoll controller gets both the camera controller and the crash script,
// so it can change from one to the other.
RaceCameras BuildCameras(Engine::VertexPath* path, Vehicles::PlayerController* player, RaceAssets& assets) {
    auto* go = Engine::GameObject::Create("RaceCamera");
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->SetFieldOfView(60.0f);
    camera->SetFarClipPlane(1500.0f);
    auto* follower = go->AddComponent<Cameras::FollowerCamera>();
    follower->SetCamera(camera);
    follower->m_ignoreZRotation = true;
    // The curves run in a straight line from the first point to the second. Distance goes from 0
    // to -1 between 0 and 30, so 15 gives -0.5; shake begins only at 100 and reaches 0.3 at 200;
    // the field of view term is 0.125 at 125.
    follower->m_distanceOverSpeedCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 30.0f, -1.0f);
    follower->m_shakeOverSpeedCurve = Engine::AnimationCurve::Linear(100.0f, 0.0f, 300.0f, 0.6f);
    follower->m_fovOverSpeedCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 250.0f, 0.25f);
    auto* crashFollow = go->AddComponent<Cameras::SmoothFollowScript>();
    crashFollow->SetCamera(camera);
    // Off at the start, because two enabled scripts would both move the same camera.
    crashFollow->SetEnabled(false);
    auto* controller = go->AddComponent<Cameras::CameraController>();
    controller->m_defaultBehaviour = follower;
    auto* offsets = go->AddComponent<Cameras::CombinedCameraSpawnOffsetProvider>();
    offsets->_defaultOffset = Engine::Vector3(0.0f, 3.0f, -9.0f);  // behind and above: the start glides in

    // A separate object and not part of the camera, so it can move along the path on its own after
    // a crash.
    auto* deathTarget = Engine::GameObject::Create("DeathPathFollower");
    auto* death = deathTarget->AddComponent<Cameras::DeathPathFollower>();
    death->m_path = path;
    death->_smoothFollowScript = crashFollow;
    auto* crash = go->AddComponent<Cameras::RagdollCameraController>();
    crash->m_controller = controller;
    crash->m_playerController = player;
    crash->m_path = path;
    crash->_deathPathFollower = death;
    crash->m_smoothFollowScript = crashFollow;
    // Completes the crash link: RaceAssets listens to the player and forwards to this camera.
    assets.crashCamera = crash;
    return {controller, follower, offsets};
}

}  // namespace

// The road must carry a PathHolder and stay alive as long as the race, because the player, spawner
// and cameras keep a pointer to its path.
Engine::GameObject* BuildRace(const LevelRoad& level, Engine::GameObject* road) {
    auto* path = &road->GetComponent<Engine::PathHolder>()->Path();
    auto* go = Engine::GameObject::Create("Level");
    auto* assets = go->AddComponent<RaceAssets>();
    // Must be filled before BuildTraffic copies the pointers and before the pickup spawner takes
    // the first layout, so at least one layout is required.
    assets->layouts = TrafficLayouts(level);
    assets->pickups = MakePickupList();

    auto* player = go->AddComponent<Vehicles::PlayerController>();
    player->m_path = path;
    player->m_childPath = path;
    assets->player = player;
    auto* gas = Sender("GasInput", go->transform(), 0.0f, 1.0f);
    auto* brake = Sender("BrakeInput", go->transform(), 0.0f, 1.0f);
    auto* turn = Sender("TurnInput", go->transform(), -1.0f, 1.0f);
    // Input flows from AxisRideInput through the three senders to the player. The player only sees
    // the change events, so another source can drive the bike by using the same senders.
    gas->m_valueChanged += Engine::Action<float>::Bind(player, &Vehicles::PlayerController::SetGas);
    brake->m_valueChanged += Engine::Action<float>::Bind(player, &Vehicles::PlayerController::SetBrake);
    turn->m_valueChanged += Engine::Action<float>::Bind(player, &Vehicles::PlayerController::SetTurn);
    auto* axes = go->AddComponent<Ride::AxisRideInput>();
    axes->m_gas = gas;
    axes->m_brake = brake;
    axes->m_turn = turn;
    go->AddComponent<Race::LevelInputHandler>();

    auto* spawner = go->AddComponent<Race::PlayerSpawner>();
    spawner->m_motorcyclesAssetsConfig = Engine::Resources::Load<AssetsManagement::MotorcyclesAssetsConfig>(kMotorcycles);
    spawner->m_path = path;
    auto* timeScale = go->AddComponent<Race::TimeScaleController>();
    auto* rewards = go->AddComponent<Race::LevelRewardController>();
    rewards->m_rewardEntries.emplace_back(Currency::CurrencyType::Coins);
    auto* overtakes = go->AddComponent<Race::OvertakeHandler>();
    auto* records = go->AddComponent<Race::VehicleRecordsListener>();
    records->_levelRewardController = rewards;
    auto* traffic = BuildTraffic(*assets, road->GetComponent<Engine::PathHolder>());

    auto* bonusHolder = Engine::GameObject::Create("Bonuses");
    // Parented to the level so that the bonus objects share its lifetime.
    bonusHolder->transform()->SetParent(go->transform());
    auto* bonuses = bonusHolder->AddComponent<Race::BonusLifecycleController>();
    bonuses->_playerController = player;
    // Fills the lists of the controller created just above; its HUD view is connected further
    // down.
    BuildBonuses(*bonuses, bonusHolder);
    auto* pickups = go->AddComponent<Race::RoadObjectSpawner>();
    pickups->m_objects = assets->pickups.get();
    pickups->m_path = road->GetComponent<Engine::PathHolder>();
    // Pickups use only the road as built, whereas traffic receives all the layouts.
    pickups->m_layout = assets->layouts.front().get();
    auto* powerups = go->AddComponent<Race::PowerupController>();
    powerups->m_playerController = player;
    powerups->m_roadObjectSpawner = pickups;

    // The sun first: the tunnel's switch reads its intensity when it wakes.
    auto* sun = BuildSun(level);
    auto* lights = go->AddComponent<Race::LightControl>();
    // BuildStreetLights makes both lights and poles, so a day race has neither and the light list
    // stays empty.
    if (level.night) lights->_lights = BuildStreetLights(*path, level);
    // A road without a tunnel has no such child, and the loop is skipped.
    if (auto* tunnel = road->transform()->Find("Tunnel"))
        for (size_t i = 0; i < tunnel->ChildCount(); ++i) {
            auto* part = tunnel->GetChild(i)->gameObject();
            // A search backwards from position 0 can only match at the very start, so this is a
            // prefix test: "Inside3" passes, "RoofInside" doesn't.
            if (part->Name().rfind("Inside", 0) == 0)
                part->AddComponent<Race::TunnelLightDisabler>()->_directionalLight = sun;
        }

    const RaceCameras cameras = BuildCameras(path, player, *assets);
    // The same three senders the player listens to, so when the restart panel zeroes them the
    // bike's controls are released too.
    const LevelHud hud = BuildLevelHud({gas, brake, turn});
    // Possible only now that the HUD exists; the same goes for the bonus view system below.
    rewards->m_view = hud.rewardView;
    bonuses->_bonusViewSystem = hud.bonusViews;
    auto* afterDeath = go->AddComponent<Race::AfterDeathLocal>();
    afterDeath->m_view = hud.view;

    // Added after the other components because it takes pointers to them; a new subsystem that the
    // controller uses should be created above this point.
    auto* controller = go->AddComponent<Race::LevelController>();
    controller->m_playerSpawner = spawner;
    controller->m_roadObjectSpawner = pickups;
    controller->m_trafficController = traffic;
    controller->m_playerController = player;
    controller->m_cameraController = cameras.controller;
    controller->m_powerupController = powerups;
    controller->m_timeScaleController = timeScale;
    controller->m_rewardController = rewards;
    controller->m_overtakeHandler = overtakes;
    controller->m_view = hud.view;
    controller->m_cameraSpawnOffsetProvider = cameras.offsets;
    controller->m_vehicleRecordsListener = records;
    // A list of after-death handlers, here with a single entry.
    controller->_afterDeathBases = {afterDeath};
    controller->m_followerCamera = cameras.follower;
    controller->m_bonusLifecycleController = bonuses;
    // Only the objects parented to "Level" go with it. Traffic, sun, street lights and camera are
    // created without a parent, and traffic borrows layouts owned by this object, so it must not
    // be used after the level is destroyed.
    return go;
}

}  // namespace Content::Levels
