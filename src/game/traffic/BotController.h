#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "game/traffic/RoadLayout.h"

namespace Engine {
class Collider;
class Transform;
class VertexPath;
struct PathPoint;
struct RaycastHit;
}  // namespace Engine

namespace Quilo::Raycasting {
class Caster;
}

namespace Game::Scripts::Traffic {

class TrafficVehicle;

// What the driver sees in one driving step. Speeds in m/s.
struct DriveSituation {
    float expectedSpeed = 0.0f;  // the cruise speed before speed compensation
    float targetSpeed = 0.0f;    // the compensated cruise speed
    float speed = 0.0f;          // the own speed
    bool following = false;      // a car ahead was selected
    float aheadSpeed = 0.0f;     // that car's speed
    float gap = 0.0f;            // m: distance to the nearest hit minus the safe distance
};

// Gas when positive, brake when negative, in [-1, 1] and never NaN. Standing still it follows the gap's sign;
// a cruise speed of 0 or less brakes; above its target speed the car ahead only ever adds braking.
float DriveDemand(const DriveSituation& situation);

// The share of the remaining way a smoothed value moves in a step of deltaTime: clamp(deltaTime / changeTime,
// 0, 1); a change time of 0 or less jumps at once.
float SmoothingFraction(float deltaTime, float changeTime);

// The driver of one traffic bot, next to its TrafficVehicle. It has no frame work of its own: the traffic
// controller casts, drives and offers lane changes through it, and switches it in and out of the pool.
class BotController : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<TrafficVehicle> m_vehicle;
    Engine::LayerMask m_spawnMask;  // tested when the bot is placed
    float m_expectedSpeed = 50.0f;  // km/h: the cruise speed
    Engine::Ref<Quilo::Raycasting::Caster> m_forwardCaster;
    Engine::Ref<Quilo::Raycasting::Caster> m_rightSideCaster;
    Engine::Ref<Quilo::Raycasting::Caster> m_leftSideCaster;
    float m_safeDistance = 5.0f;        // m kept to the car ahead
    float m_gasChangeTime = 0.2f;       // s
    float m_brakeChangeTime = 0.2f;     // s
    float m_exponentMultiplier = 3.1415927f;  // scales the drag in the speed compensation
    float m_changeLaneCooldown = 10.0f;  // s
    float m_changeLaneChance = 0.1f;     // 0..1 per granted turn
    // Culling
    std::vector<Engine::Ref<Engine::Behaviour>> m_renderers;
    std::vector<Engine::Ref<Engine::Collider>> m_colliders;
    // PENDING(LODGroup): the engine has no level-of-detail groups yet; the list holds plain behaviours.
    std::vector<Engine::Ref<Engine::Behaviour>> m_lodGroups;
    bool m_debugDisableCollider = false;  // keeps the colliders off

    // Raised at the end of every SetState.
    Engine::Event<BotController*, bool> OnSetState;

    void SetPath(Engine::VertexPath* path, RoadLayout* layout);
    // In or out of the pool: visuals, colliders, vehicle component and lights; a bot switched off stops and
    // drops its pedals and lane-change wish, so its next placement starts from rest.
    void SetState(bool state);
    void InitializeOnPath(const RoadLane& lane, float pathDistance, const Engine::Vector3& position,
                          const Engine::Quaternion& rotation, bool isReversed);
    // A random cruise speed from the lane's range; starts no faster than the player (m/s) nor the car ahead.
    void InitializeRandomSpeed(float playerSpeed);
    // km/h.
    void SetSpeed(float speed);
    void SetChangeLaneChance(float chance) { m_changeLaneChance = chance; }

    // Casts ahead at least as far as the vehicle's speed in metres.
    void ForwardCast();
    // Gas and brake from the last forward cast; flashes the headlights at an oncoming player.
    void Simulate(float deltaTime);
    // The per-frame chance: changes lanes with m_changeLaneChance while stuck behind a slower bot.
    void TryChangeLane();
    // Casts into the lane; true when the change started.
    bool TryChangeLane(Quilo::Raycasting::Caster* caster, const RoadLane& lane);
    // Tries a neighbouring lane running the same way, the preferred side first.
    void ChangeLane();

    // Metres from the nearest path point, positive to the right of the path's direction.
    float GetCalculateRoadOffset() const;
    float GetClothestDistanceToPath() const;
    static bool IsTransformOnRightSide(const Engine::PathPoint& point, const Engine::Transform* transform);

    // Stores the flag and switches every collider to its opposite.
    void DebugDisableCollider(bool disable);

    TrafficVehicle* vehicle() const { return m_vehicle.Get(); }
    Quilo::Raycasting::Caster* forwardCaster() const { return m_forwardCaster.Get(); }
    int32_t spawnMask() const { return m_spawnMask.value; }
    bool needToChangeLanes() const { return m_needToChangeLanes; }
    // The vehicle's half sizes and their centre's offset in its frame, for the free-spot test; zero without one.
    Engine::Vector3 extents() const;
    Engine::Vector3 extentsOffset() const;

    float expectedSpeed() const { return m_expectedSpeed; }
    float currentGas() const { return m_currentGas; }
    float currentBrake() const { return m_currentBrake; }
    float scaledSpeedMultiplier() const { return m_scaledSpeedMultiplier; }
    double lastChangeLineTimestamp() const { return m_lastChangeLineTimestamp; }
    RoadLayout* layout() const { return m_layout.Get(); }

    void Awake() override;

private:
    // A live collider that is none of the bot's own.
    bool IsOtherHit(const Engine::RaycastHit& hit) const;
    // The T on the hit's rigidbody; null for a collider without one.
    template <class T>
    static const T* OnBody(const Engine::RaycastHit& hit);
    template <class T>
    const T* OtherOnBody(const Engine::RaycastHit& hit) const;
    void SetHeadAndTailLights(bool on);

    Engine::Ref<RoadLayout> m_layout;
    bool m_needToChangeLanes = false;
    double m_lastChangeLineTimestamp = 0.0;  // s of game time
    float m_defaultCastDistance = 0.0f;
    float m_currentGas = 0.0f;
    float m_currentBrake = 0.0f;
    float m_scaledSpeedMultiplier = 1.0f;
};

}  // namespace Game::Scripts::Traffic
