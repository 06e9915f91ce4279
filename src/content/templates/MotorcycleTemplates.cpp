// The motorcycle templates "Bike_1" ... "Bike_5": a body of boxes (frame and rider) on a Rigidbody, a steered
// front wheel and a motored rear wheel, each a Wheel on a WheelCollider, and the SplinePlayerMotorcycle. The engine
// figures (torque curve, gears, shift delay, brakes) are the data assets content/data/Bike_N.json. The drive
// force goes as 1/mass^2, so the masses are one figure for all bikes and the power rises instead.
#include "content/templates/MotorcycleTemplates.h"

#include "content/models/BikeModels.h"
#include "content/models/GroundShadow.h"
#include "content/models/MeshBuilder.h"
#include "content/models/ModelParts.h"
#include "content/road/RoadBuilder.h"
#include "content/sounds/SoundAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ReflectionProbe.h"
#include "game/cameras/FollowerCameraPoint.h"
#include "game/settings/VehicleGraphicsSettingsLoader.h"
#include "game/vehicles/AudioEngine.h"
#include "game/vehicles/OvertakeCollider.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "game/vehicles/Wheel.h"

namespace Content {
namespace {

constexpr const char* kNames[] = {"Bike_1", "Bike_2", "Bike_3", "Bike_4", "Bike_5"};

constexpr float kMass = 200.0f;         // kg, bike and rider
constexpr float kWheelRadius = kMotorcycleWheelRadius;
constexpr float kWheelBase = kMotorcycleWheelBase;
constexpr float kSuspension = 0.15f;    // m
// The wheel mounts sit this far above the wheels' centres, so that the spring rests near mid-travel under the
// bike's weight.
constexpr float kMountLift = 0.6f * kSuspension;  // m
// The pass trigger: a car counts when it comes within a lane's width beside the bike (its near side about
// 1 m from the rider in the next lane) and leaves it again.
const Engine::Vector3 kOvertakeTriggerSize(5.5f, 2.0f, 4.0f);  // m
constexpr float kOvertakeTriggerLift = 0.2f;  // m clear of the road, so the trigger never touches its surface

Engine::GameObject* Child(const char* name, Engine::GameObject* parent, const Engine::Vector3& localPosition) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

void Box(Engine::GameObject* go, const Engine::Vector3& center, const Engine::Vector3& size) {
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
}

Game::Scripts::Vehicles::Wheel* MakeWheel(const char* name, Engine::GameObject* bike, float z, bool front) {
    auto* go = Child(name, bike, Engine::Vector3(0.0f, kWheelRadius + kMountLift, z));
    auto* collider = go->AddComponent<Engine::WheelCollider>();
    collider->SetRadius(kWheelRadius);
    collider->SetMass(front ? 12.0f : 15.0f);
    collider->SetSuspensionDistance(kSuspension);
    collider->SetSuspensionSpring({40000.0f, 4000.0f, 0.5f});
    collider->SetForwardFriction({0.4f, 1.4f, 0.8f, 1.0f, 1.0f});
    // The rear holds more sideways than the front, so at the limit the front slides first and the bike runs
    // wide instead of spinning.
    // The stiffness lets the bikes hold about 1.3 g, what the road's 550 m bends ask at 300 km/h.
    collider->SetSidewaysFriction(front ? Engine::WheelFrictionCurve{0.3f, 1.4f, 0.6f, 1.0f, 2.4f}
                                        : Engine::WheelFrictionCurve{0.3f, 1.8f, 0.6f, 1.6f, 2.4f});
    auto* visual = Child("Visual", go, Engine::Vector3::Zero());
    auto* wheel = go->AddComponent<Game::Scripts::Vehicles::Wheel>();
    wheel->m_rotationTarget = visual->transform();
    wheel->m_collider = collider;
    wheel->m_radius = kWheelRadius;
    wheel->m_mass = collider->Mass();
    wheel->m_turnInfluence = front ? 1.0f : 0.0f;
    wheel->m_brakeInfluence = front ? 0.6f : 0.4f;
    wheel->m_isMotored = !front;
    return wheel;
}

// The engine sound on the bike: the three generated loops, and a down-shift source without a clip as none is
// generated. The curves run over the bike's own rev range: idle fades as the revs rise, the mid layers swell.
void AddEngineSound(Engine::GameObject* bike, Game::Scripts::Vehicles::SplinePlayerMotorcycle* moto) {
    auto* sound = bike->AddComponent<Game::Scripts::Vehicles::AudioEngine>();
    sound->m_vehicle.SetTypedObject(moto);
    struct Layer { Engine::Ref<Engine::AudioSource>* source; const char* clip; };
    for (Layer layer : {Layer{&sound->idle, "Engine_Idle"}, Layer{&sound->midOn, "Engine_MidOn"},
                        Layer{&sound->midOff, "Engine_MidOff"}, Layer{&sound->downGear, nullptr}}) {
        auto* source = bike->AddComponent<Engine::AudioSource>();
        if (layer.clip) {
            source->SetClip(SoundAsset(layer.clip));
            source->SetLoop(true);
        }
        *layer.source = source;
    }
    const float redline = moto->m_config ? moto->m_config->redlineRPM() : 10000.0f;
    sound->idleCurve = Engine::AnimationCurve(
        {{0.0f, 0.8f}, {0.15f * redline, 0.8f}, {0.45f * redline, 0.2f}, {redline, 0.1f}});
    sound->midOnCurve = Engine::AnimationCurve({{0.0f, 0.25f}, {0.35f * redline, 0.6f}, {redline, 1.0f}});
    sound->midOffCurve = Engine::AnimationCurve({{0.0f, 0.1f}, {0.35f * redline, 0.35f}, {redline, 0.6f}});
}

// The realtime reflection probe and the bike's own shadow, switched by the graphics settings.
void AddGraphicsSettings(Engine::GameObject* bike) {
    auto* loader = bike->AddComponent<Game::Scripts::Settings::VehicleGraphicsSettingsLoader>();
    auto* probe = Child("ReflectionProbe", bike, Engine::Vector3(0.0f, 1.0f, 0.0f));
    loader->m_realtimeProbe = probe->AddComponent<Engine::ReflectionProbe>();
    auto* shadow = Child("Shadow", bike, Engine::Vector3::Zero());
    auto* blob = Models::AddMesh(shadow, Models::GetBikeModel(bike->Name()).shadow, {Models::BikeShadowMaterial()});
    blob->SetShadowCasting(Engine::ShadowCastingMode::Off);
    blob->SetReceiveShadows(false);
    blob->SetEnabled(false);  // until it finds the road
    auto* ground = shadow->AddComponent<Models::GroundShadow>();
    ground->m_renderer = blob;
    ground->m_groundMask = 1 << Road::kRoadLayer;
    loader->m_shadows.emplace_back(shadow);
}

// Sparks where the body scrapes a barrier or a car: the motorcycle moves them to the contact and plays them while
// the scrape lasts. They fly back and up from the bike, fall, and fade from yellow to red.
Engine::ParticleSystem* AddSparks(Engine::GameObject* bike) {
    auto* go = Child("Sparks", bike, Engine::Vector3::Zero());
    go->transform()->SetLocalRotation(Engine::Quaternion::Euler(-30.0f, 180.0f, 0.0f));
    auto* sparks = go->AddComponent<Engine::ParticleSystem>();
    sparks->SetDuration(1.0f);
    sparks->SetLoop(true);
    sparks->SetRateOverTime(150.0f);
    sparks->SetMaxParticles(120);
    sparks->SetStartLifetime(0.15f, 0.45f);
    sparks->SetStartSpeed(3.0f, 9.0f);
    sparks->SetStartSize(0.03f, 0.08f);
    sparks->SetStartColor(Engine::Color(1.0f, 0.9f, 0.5f), Engine::Color(1.0f, 0.55f, 0.15f));
    sparks->SetColorOverLifetime(Engine::Color::White(), Engine::Color(1.0f, 0.25f, 0.05f, 0.0f));
    sparks->SetSizeOverLifetime(1.0f, 0.4f);
    sparks->SetGravityModifier(1.0f);
    sparks->SetConeShape(35.0f, 0.05f);
    sparks->SetSimulationSpace(Engine::ParticleSystemSimulationSpace::World);  // a trail left on the road
    sparks->SetMaterial(Models::SparkMaterial());
    return sparks;
}

Engine::GameObject* BuildMotorcycle(const char* name) {
    auto* bike = Engine::GameObject::Create(name);
    auto* body = bike->AddComponent<Engine::Rigidbody>();
    body->SetMass(kMass);
    body->SetAngularDrag(5.0f);  // damps the weave at speed; more makes the bike run wide in the bends
    body->SetSleepThreshold(0.0f);
    auto* frame = Child("Body", bike, Engine::Vector3::Zero());
    Box(frame, Engine::Vector3(0.0f, 0.75f, 0.0f), Engine::Vector3(0.35f, 0.5f, 1.6f));    // frame and tank
    Box(frame, Engine::Vector3(0.0f, 1.25f, -0.2f), Engine::Vector3(0.45f, 0.6f, 0.45f));  // rider
    auto* front = MakeWheel("FrontWheel", bike, 0.5f * kWheelBase, true);
    auto* rear = MakeWheel("RearWheel", bike, -0.5f * kWheelBase, false);
    auto* moto = bike->AddComponent<Game::Scripts::Vehicles::SplinePlayerMotorcycle>();
    moto->m_config = Engine::Resources::Load<Game::Scripts::Vehicles::VehicleConfigBase>(name);
    moto->m_rigidbody = body;
    AddEngineSound(bike, moto);
    // Low, so the tyres' sideways pull in a hard bend rolls the body less than the stabiliser can hold.
    moto->m_centerOfMassOffset = Engine::Vector3(0.0f, -0.45f, 0.0f);
    // The look's nodes, apart from the colliders: the motorcycle rolls and yaws them.
    auto* graphics = Child("Graphics", bike, Engine::Vector3::Zero());
    moto->m_graphicsHolder = graphics->transform();
    moto->m_frontAxileHolder = Child("FrontAxle", graphics, front->transform()->LocalPosition())->transform();
    moto->m_rearAxileHolder = Child("RearAxle", graphics, rear->transform()->LocalPosition())->transform();
    moto->m_wheels.emplace_back(front);
    moto->m_wheels.emplace_back(rear);
    Models::AttachBikeModel(name, {graphics->transform(), moto->m_frontAxileHolder, moto->m_rearAxileHolder,
                                   front->m_rotationTarget, rear->m_rotationTarget, kMountLift});
    // Full lock asks for about 1.1 g of cornering up to 100 km/h: atan(wheel base / (v^2 / 1.1 g)); above, more,
    // as the tyres' slip takes a growing share of the steer.
    moto->m_turnOverSpeedCurve = Engine::AnimationCurve({{0.0f, 30.0f}, {20.0f, 12.0f}, {50.0f, 4.5f}, {100.0f, 1.15f},
                                                         {150.0f, 0.65f}, {200.0f, 0.45f}, {250.0f, 0.34f}, {300.0f, 0.26f}});
    // The lean is the body's look only; it does not feed back into the steer angle.
    moto->m_pitchOverSpeedCurve = Engine::AnimationCurve({{0.0f, 0.0f}, {30.0f, 20.0f}, {100.0f, 35.0f}});
    moto->m_leanInfluence = 0.0f;
    moto->m_turnChangeSpeed = 4.0f;
    // Crossing the road into a barrier peaks near 1300 N s on this chassis, a glance at speed stays under 1150:
    // this makes the first a crash and leaves the second a scrape.
    moto->m_kickImpulseThreshold = 1250.0f;
    auto* trigger = Child("OvertakeTrigger", bike, Engine::Vector3::Zero());
    if (Engine::LayerMask::LayerToName(kPassTriggerLayer).empty())
        Engine::LayerMask::SetLayerName(kPassTriggerLayer, "pass trigger");
    trigger->SetLayer(kPassTriggerLayer);
    auto* overtake = trigger->AddComponent<Game::Scripts::Vehicles::OvertakeCollider>();
    overtake->m_vehicle.SetTypedObject(moto);
    auto* volume = trigger->AddComponent<Engine::BoxCollider>();
    volume->SetCenter(Engine::Vector3(0.0f, kOvertakeTriggerLift + 0.5f * kOvertakeTriggerSize.y, 0.0f));
    volume->SetSize(kOvertakeTriggerSize);
    volume->SetIsTrigger(true);
    overtake->m_triggerCollider = volume;
    // Where the race camera rests: behind and above the rider, looking slightly down.
    auto* cameraPoint = bike->AddComponent<Game::Scripts::Cameras::FollowerCameraPoint>();
    cameraPoint->m_positionOffset = Engine::Vector3(0.0f, 2.2f, -5.0f);
    cameraPoint->m_angularOffset = Engine::Vector3(12.0f, 0.0f, 0.0f);
    moto->_particleSystemHit = AddSparks(bike);
    AddGraphicsSettings(bike);
    return bike;
}

struct MotorcycleTemplates {
    MotorcycleTemplates() {
        for (const char* name : kNames) Engine::Resources::RegisterTemplate(name, [name] { return BuildMotorcycle(name); });
    }
};

const MotorcycleTemplates s_motorcycleTemplates;

}  // namespace

std::span<const char* const> MotorcycleNames() { return kNames; }

}  // namespace Content
