// The traffic car templates "Traffic_Hatchback" ... "Traffic_Truck". The car's origin sits on the road under
// the middle of its body; its body boxes float a hand's width above the road, as nothing but the lane tracking
// holds a car up (no gravity, no wheel colliders).
#include "content/templates/TrafficTemplates.h"

#include <vector>

#include "content/models/CarModels.h"
#include "content/sounds/SoundAsset.h"
#include "content/templates/MotorcycleTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/assetsmanagement/AssetsList.h"
#include "game/traffic/BotController.h"
#include "game/traffic/TrafficVehicle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "game/vehicles/Wheel.h"
#include "quilo/raycasting/Casters.h"

namespace Content {
namespace {

using Engine::Vector3;
using Game::Scripts::Vehicles::VehicleLightType;

constexpr const char* kNames[] = {"Traffic_Hatchback", "Traffic_Sedan", "Traffic_SUV", "Traffic_Van",
                                  "Traffic_Truck"};
constexpr const char* kBotsList = "TrafficBotsList";
constexpr const char* kEngineSound = "Traffic_Engine";

struct CarKind {
    const char* name;
    Models::CarStyle style;
    Vector3 size;       // m: width, height, length of the body
    float cabinHeight;  // m above the body's top; 0 for a box body
    float cabinLength;  // m, centred a little behind the middle
    float mass;         // kg
    // Low: the driver's speed law holds a lane's speed only while the drag stays small beside the car's
    // acceleration (its config's power over its mass, about 6 m/s^2).
    float drag;
    float wheelRadius;  // m
    float wheelBase;    // m
};

constexpr float kClearance = 0.25f;  // m between the road and the body's underside
constexpr float kCastHeight = 0.8f;  // m above the road: through every car's body and the rider's bike
constexpr float kDefaultCastDistance = 15.0f;  // m, the least look ahead
constexpr float kSideCastRadius = 1.2f;         // m, sweeps most of the next lane
constexpr int32_t kDefaultLayer = 0;            // the road and the bikes
constexpr float kWheelInset = 0.1f;             // m from the body's side to the wheel's middle
constexpr float kCabinShift = -0.1f;  // of the body's length: the cabin's middle sits a little behind the car's

const CarKind kKinds[] = {
    {"Traffic_Hatchback", Models::CarStyle::Hatchback, {1.70f, 0.85f, 3.90f}, 0.55f, 2.2f, 1100.0f, 0.015f, 0.30f, 2.45f},
    {"Traffic_Sedan", Models::CarStyle::Sedan, {1.80f, 0.80f, 4.70f}, 0.55f, 2.4f, 1400.0f, 0.012f, 0.32f, 2.75f},
    {"Traffic_SUV", Models::CarStyle::SUV, {1.95f, 1.05f, 4.80f}, 0.65f, 2.8f, 2000.0f, 0.018f, 0.37f, 2.85f},
    {"Traffic_Van", Models::CarStyle::Van, {2.00f, 2.05f, 5.30f}, 0.0f, 0.0f, 2500.0f, 0.020f, 0.35f, 3.30f},
    {"Traffic_Truck", Models::CarStyle::Truck, {2.50f, 3.10f, 9.50f}, 0.0f, 0.0f, 9000.0f, 0.020f, 0.50f, 5.60f},
};

Engine::GameObject* Child(const char* name, Engine::GameObject* parent, const Vector3& localPosition) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(localPosition);
    go->SetLayer(parent->Layer());
    return go;
}

Engine::BoxCollider* Box(Engine::GameObject* go, const Vector3& center, const Vector3& size) {
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    return box;
}

// Head, far, tail, brake and turn lights, each corner's on one node, all off until the car is placed.
std::vector<Game::Scripts::Vehicles::VehicleLight> BuildLights(Engine::GameObject* car, const CarKind& kind) {
    struct Lamp { VehicleLightType type; Engine::Color color; float range; };
    const Engine::Color white(1.0f, 0.95f, 0.85f, 1.0f), red(1.0f, 0.05f, 0.02f, 1.0f), amber(1.0f, 0.55f, 0.0f, 1.0f);
    struct Corner { const char* name; float side, end; };
    std::vector<Game::Scripts::Vehicles::VehicleLight> lights;
    const float x = 0.5f * kind.size.x - 0.2f, y = kClearance + 0.6f * kind.size.y;
    for (Corner c : {Corner{"Lights_FL", -1.0f, 1.0f}, Corner{"Lights_FR", 1.0f, 1.0f}, Corner{"Lights_RL", -1.0f, -1.0f},
                     Corner{"Lights_RR", 1.0f, -1.0f}}) {
        auto* node = Child(c.name, car, {c.side * x, y, c.end * 0.5f * kind.size.z});
        const VehicleLightType turn = c.side < 0.0f ? VehicleLightType::LeftTurn : VehicleLightType::RightTurn;
        const std::vector<Lamp> lamps =
            c.end > 0.0f ? std::vector<Lamp>{{VehicleLightType::FrontClose, white, 20.0f},
                                             {VehicleLightType::FrontFar, white, 60.0f}, {turn, amber, 4.0f}}
                         : std::vector<Lamp>{{VehicleLightType::BackTail, red, 4.0f}, {VehicleLightType::Brake, red, 6.0f},
                                             {turn, amber, 4.0f}};
        for (const Lamp& lamp : lamps) {
            auto* light = node->AddComponent<Engine::Light>();
            light->SetType(Engine::LightType::Point);
            light->SetColor(lamp.color);
            light->SetIntensity(1.0f);
            light->SetRange(lamp.range);
            light->SetEnabled(false);
            lights.push_back({lamp.type, light});
        }
    }
    return lights;
}

// Four wheels without colliders: the driver only rolls their visuals.
std::vector<Game::Scripts::Vehicles::Wheel*> BuildWheels(Engine::GameObject* car, const CarKind& kind) {
    struct Corner { const char* name; float side, end; };
    std::vector<Game::Scripts::Vehicles::Wheel*> wheels;
    const float x = 0.5f * kind.size.x - kWheelInset, z = 0.5f * kind.wheelBase;
    for (Corner c : {Corner{"Wheel_FL", -1.0f, 1.0f}, Corner{"Wheel_FR", 1.0f, 1.0f}, Corner{"Wheel_RL", -1.0f, -1.0f},
                     Corner{"Wheel_RR", 1.0f, -1.0f}}) {
        auto* go = Child(c.name, car, {c.side * x, kind.wheelRadius, c.end * z});
        auto* wheel = go->AddComponent<Game::Scripts::Vehicles::Wheel>();
        wheel->m_rotationTarget = go->transform();  // the node holds nothing else: it turns as the wheel
        wheel->m_radius = kind.wheelRadius;
        wheel->m_mass = 20.0f;
        wheels.push_back(wheel);
    }
    return wheels;
}

// A sphere sweep along the car's forward axis that its driver runs itself.
Quilo::Raycasting::SphereCaster* MakeCaster(Engine::GameObject* node, const Vector3& from, float radius, int32_t layers) {
    auto* caster = node->AddComponent<Quilo::Raycasting::SphereCaster>();
    caster->m_updateType = Quilo::Shared::UpdateType::None;
    caster->m_sortByDistance = true;
    auto& settings = caster->m_settings;
    settings.from = from;
    settings.direction = Vector3::Forward();
    settings.distance = kDefaultCastDistance;
    settings.radius = radius;
    settings.maxHits = 8;
    settings.layerMask = layers;
    settings.querryTriggers = Engine::QueryTriggerInteraction::Ignore;
    return caster;
}

// Ahead: other cars and the bikes, from just in front of the bumper. Sideways: other cars from the rear bumper
// on; the driver moves the origin into the lane it wants. A car is placed clear of other cars and of the bikes'
// pass triggers.
void AddDriver(Engine::GameObject* car, Game::Scripts::Traffic::TrafficVehicle* vehicle, const CarKind& kind,
               const std::vector<Engine::Collider*>& colliders) {
    const int32_t traffic = 1 << kTrafficLayer, ahead = traffic | 1 << kDefaultLayer;
    auto* bot = car->AddComponent<Game::Scripts::Traffic::BotController>();
    bot->m_vehicle = vehicle;
    // Not the road's layer: the spot test's shape reaches below a car's body.
    bot->m_spawnMask = Engine::LayerMask(traffic | 1 << kPassTriggerLayer);
    auto* casters = Child("Casters", car, Vector3::Zero());
    bot->m_forwardCaster = MakeCaster(casters, {0.0f, kCastHeight, 0.5f * kind.size.z + 0.6f}, 0.5f, ahead);
    const Vector3 rear(0.0f, kCastHeight, -0.5f * kind.size.z);
    bot->m_leftSideCaster = MakeCaster(casters, rear, kSideCastRadius, traffic);
    bot->m_rightSideCaster = MakeCaster(casters, rear, kSideCastRadius, traffic);
    for (auto* collider : colliders) bot->m_colliders.emplace_back(collider);
}

void AddModel(Engine::GameObject* car, const CarKind& kind, const std::vector<Game::Scripts::Vehicles::VehicleLight>& lights) {
    Models::CarShape shape;
    shape.style = kind.style;
    shape.size = kind.size;
    shape.clearance = kClearance;
    shape.cabinHeight = kind.cabinHeight;
    shape.cabinLength = kind.cabinLength;
    shape.cabinZ = kCabinShift * kind.size.z;
    shape.wheelRadius = kind.wheelRadius;
    shape.wheelBase = kind.wheelBase;
    shape.wheelInset = kWheelInset;
    const Models::CarModelParts parts = Models::AttachCarModel(car, kind.name, shape, lights);
    // The pool switches the body; the lamps show their lights, which the car switches off when pooled.
    car->GetComponent<Game::Scripts::Traffic::BotController>()->m_renderers.emplace_back(parts.body);
}

Engine::GameObject* BuildTrafficCar(const CarKind& kind) {
    if (Engine::LayerMask::LayerToName(kTrafficLayer).empty()) Engine::LayerMask::SetLayerName(kTrafficLayer, "traffic");
    // Cars keep their gaps by driving; contacts between them would only shove them off their lanes.
    Engine::Physics::IgnoreLayerCollision(kTrafficLayer, kTrafficLayer);
    auto* car = Engine::GameObject::Create(kind.name);
    car->SetLayer(kTrafficLayer);
    auto* body = car->AddComponent<Engine::Rigidbody>();
    body->SetMass(kind.mass);
    body->SetDrag(kind.drag);
    body->SetAngularDrag(2.0f);
    body->SetUseGravity(false);

    // The body box, and a narrower cabin on it for the cars.
    auto* shell = Child("Body", car, Vector3::Zero());
    std::vector<Engine::Collider*> colliders;
    colliders.push_back(Box(shell, {0.0f, kClearance + 0.5f * kind.size.y, 0.0f}, kind.size));
    float top = kClearance + kind.size.y;
    if (kind.cabinHeight > 0.0f) {
        colliders.push_back(Box(shell, {0.0f, top + 0.5f * kind.cabinHeight, kCabinShift * kind.size.z},
                                {kind.size.x - 0.2f, kind.cabinHeight, kind.cabinLength}));
        top += kind.cabinHeight;
    }

    auto* vehicle = car->AddComponent<Game::Scripts::Traffic::TrafficVehicle>();
    vehicle->m_rigidbody = body;
    vehicle->m_config = Engine::Resources::Load<Game::Scripts::Vehicles::VehicleConfigBase>(kind.name);
    vehicle->m_extents = Vector3(0.5f * kind.size.x, 0.5f * (top - kClearance), 0.5f * kind.size.z);
    vehicle->m_extentsOffset = Vector3(0.0f, 0.5f * (top + kClearance), 0.0f);
    vehicle->m_lights = BuildLights(car, kind);
    for (auto* wheel : BuildWheels(car, kind)) vehicle->m_wheels.emplace_back(wheel);
    auto* sound = car->AddComponent<Engine::AudioSource>();
    sound->SetClip(SoundAsset(kEngineSound));
    sound->SetLoop(true);
    sound->SetSpatialBlend(1.0f);
    vehicle->m_sound = sound;
    AddDriver(car, vehicle, kind, colliders);
    AddModel(car, kind, vehicle->m_lights);
    return car;
}

struct TrafficTemplates {
    TrafficTemplates() {
        for (const CarKind& kind : kKinds)
            Engine::Resources::RegisterTemplate(kind.name, [&kind] { return BuildTrafficCar(kind); });
    }
};

const TrafficTemplates s_trafficTemplates;

}  // namespace

std::span<const char* const> TrafficCarNames() { return kNames; }

Game::Scripts::AssetsManagement::AssetsList* TrafficBotsList() {
    return Engine::Resources::Load<Game::Scripts::AssetsManagement::AssetsList>(kBotsList);
}

}  // namespace Content
