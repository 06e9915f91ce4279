/*
 * Drives one traffic vehicle: Simulate turns the forward caster's hits into a gas or brake demand,
 * eases the pedals toward it and notes a wish to change lanes, which TryChangeLane acts on.
 * Simulate does not cast itself, so ForwardCast has to refresh the hits beforehand. SetPath must
 * supply the path and layout before lane changes or road offsets are asked for. The expected speed
 * is kept in km/h, while vehicle speeds are in m/s.
 */
#include "game/traffic/BotController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/VertexPath.h"
#include "game/traffic/TrafficVehicle.h"
#include "game/vehicles/ISplinePlayerVehicle.h"
#include "game/vehicles/Wheel.h"
#include "quilo/raycasting/Caster.h"

namespace Game::Scripts::Traffic {

namespace {

constexpr float kKmhPerMs = 3.6f;
constexpr float kMinLaneChangeSpeed = 8.333334f;  // m/s, 30 km/h
constexpr float kClearlyFaster = 0.95f;
constexpr int32_t kOncomingFlashes = 3;

}  // namespace

// The result runs from -1, full brake, to 1, full gas. On a free road with target and expected
// speed 20 and speed 15, it is 5 / 20 = 0.25. NaN input gives 0, so neither pedal is asked for.
float DriveDemand(const DriveSituation& s) {
    if (std::isnan(s.expectedSpeed) || std::isnan(s.targetSpeed) || std::isnan(s.speed) ||
        (s.following && (std::isnan(s.aheadSpeed) || std::isnan(s.gap))))
        return 0.0f;
    // No positive speed to aim for means full brake; this also keeps zero out of the divisions
    // below.
    if (!(s.targetSpeed > 0.0f) || !(s.expectedSpeed > 0.0f)) return -1.0f;
    float e;
    if (!s.following) {
        e = (s.targetSpeed - s.speed) / s.expectedSpeed;
    } else if (s.speed == 0.0f) {
        // The gap alone decides: gap / s would be an infinity of the gap's sign, or NaN for no gap.
        e = s.gap > 0.0f ? 1.0f : (s.gap < 0.0f ? -1.0f : 0.0f);
    } else {
        // Example: target 20, speed 10, car ahead at 8, gap 15. Then rel is 0.5, diff is -2, and
        // the demand is 0.5 * (-0.56 + 1.5), about 0.47.
        const float rel = (s.targetSpeed - s.speed) / s.targetSpeed;
        const float diff = s.aheadSpeed - s.speed;
        e = rel * (diff * 0.2777778f + s.gap / s.speed);
        // Above the target speed rel is negative and would turn closing in on the car ahead into gas.
        if (rel < 0.0f) e = -std::abs(e);
        // Inside the safe distance and still closing in, the missing metres add directly to the
        // braking. For a bot moving forward, one metre short is already enough for full brake.
        if (s.gap < 0.0f && diff < 0.0f) e += s.gap;
        // Speeding adds its own share: at 25 with target 20, car ahead at 25 and gap 10, -0.1
        // becomes -0.35.
        if (rel < 0.0f) e += rel;
    }
    // Infinite inputs can still produce NaN, as zero times infinity does, and clamp would pass it
    // through to the pedals.
    if (std::isnan(e)) return 0.0f;
    return std::clamp(e, -1.0f, 1.0f);
}

// Share of the remaining difference to cover this step: 0.02 s with a change time of 0.5 s gives
// 0.04. The cap at 1 prevents overshoot on long frames, and a change time of zero or less jumps
// straight to the target.
float SmoothingFraction(float deltaTime, float changeTime) {
    if (!(changeTime > 0.0f)) return std::isnan(deltaTime) ? 0.0f : 1.0f;
    const float fraction = deltaTime / changeTime;
    if (std::isnan(fraction)) return 0.0f;
    return std::clamp(fraction, 0.0f, 1.0f);
}

// Looks on the rigidbody's object rather than the collider's, so a hit on a child collider still
// finds the component; static geometry without a body gives null.
template <class T>
const T* BotController::OnBody(const Engine::RaycastHit& hit) {
    const Engine::Rigidbody* body = hit.rigidbody.Get();
    return body ? body->gameObject()->GetComponent<T>() : nullptr;
}

template <class T>
const T* BotController::OtherOnBody(const Engine::RaycastHit& hit) const {
    return IsOtherHit(hit) ? OnBody<T>(hit) : nullptr;
}

void BotController::Awake() {
    // ForwardCast overwrites the caster's distance, so the configured one is saved here as its
    // lower limit.
    if (auto* caster = m_forwardCaster.Get()) m_defaultCastDistance = caster->castDistance();
    // Backdated by one cooldown, so a bot need not wait out a full cooldown after the game clock
    // starts.
    m_lastChangeLineTimestamp = -static_cast<double>(m_changeLaneCooldown);
    const TrafficVehicle* car = vehicle();
    const Engine::Rigidbody* body = car ? car->rigidbody() : nullptr;
    const float drag = body ? body->Drag() : 0.0f;
    // Without drag the multiplier is 1. A product of 0.1 gives 2 - 0.905 = 1.095, so the target
    // speed lies about 9.5% above the expected one.
    m_scaledSpeedMultiplier = 2.0f - 1.0f / std::exp(drag * m_exponentMultiplier);
}

void BotController::SetPath(Engine::VertexPath* path, RoadLayout* layout) {
    if (auto* car = vehicle()) car->SetPath(path);
    m_layout = layout;
}

void BotController::SetState(bool state) {
    for (const auto& renderer : m_renderers)
        if (auto* r = renderer.Get()) r->SetEnabled(state);
    // The debug switch outlasts state changes: enabling the bot does not bring its colliders back
    // while it is set.
    for (const auto& collider : m_colliders)
        if (auto* c = collider.Get()) c->SetEnabled(state && !m_debugDisableCollider);
    for (const auto& group : m_lodGroups)
        if (auto* g = group.Get()) g->SetEnabled(state);
    if (!state) {
        // The next placement starts from rest: no speed, pedals or lane-change wish from this life.
        m_needToChangeLanes = false;
        m_currentGas = 0.0f;
        m_currentBrake = 0.0f;
    }
    if (TrafficVehicle* car = vehicle()) {
        car->SetEnabled(state);
        if (!state || ReduceTrafficLights()) {
            SetHeadAndTailLights(false);
            if (!state) {
                car->SetGas(0.0f);
                car->SetBrake(0.0f);
                car->SetSpeed(0.0f);
                if (Engine::Rigidbody* body = car->rigidbody()) body->Sleep();
            }
        } else {
            SetHeadAndTailLights(true);
        }
    }
    // Raised last, so listeners see the bot with its new state fully applied.
    OnSetState.Raise(this, state);
}

void BotController::InitializeOnPath(const RoadLane& lane, float pathDistance, const Engine::Vector3& position,
                                     const Engine::Quaternion& rotation, bool isReversed) {
    TrafficVehicle* car = vehicle();
    ENGINE_ASSERT(car != nullptr, "a bot drives a vehicle");
    if (!car) return;
    SetHeadAndTailLights(!ReduceTrafficLights());
    car->InitializeOnPath(lane, pathDistance, position, rotation, isReversed);
}

// Starts at the lowest of three speeds: the drawn one, the player's, and those of vehicles in the
// forward cast. A draw of 72 km/h is 20 m/s; a player at 15 and a car ahead at 12 make it 12. A
// negative playerSpeed is ignored. The draw stays in m_expectedSpeed, so the bot can speed up
// later. The vehicle needs its current lane first.
void BotController::InitializeRandomSpeed(float playerSpeed) {
    TrafficVehicle* car = vehicle();
    ENGINE_ASSERT(car != nullptr, "a bot drives a vehicle");
    if (!car) return;
    const Engine::Vector2 range = car->currentLane().speedRange;
    m_expectedSpeed = Engine::Random::Global().Range(range.x, range.y);
    ForwardCast();
    float speed = m_expectedSpeed / kKmhPerMs;
    if (playerSpeed >= 0.0f && playerSpeed <= speed) speed = playerSpeed;
    if (const Quilo::Raycasting::Caster* caster = forwardCaster()) {
        for (int32_t i = 0; i < caster->hitCount(); ++i)
            if (const auto* other = OtherOnBody<Vehicles::Vehicle>(caster->GetHitUnsafe(i)))
                speed = std::min(speed, other->speed());
    }
    car->SetSpeed(speed);
}

// Takes km/h, unlike the vehicle's own SetSpeed: 72 is passed on as 20 m/s.
void BotController::SetSpeed(float speed) {
    m_expectedSpeed = speed;
    if (auto* car = vehicle()) car->SetSpeed(speed / kKmhPerMs);
}

void BotController::ForwardCast() {
    Quilo::Raycasting::Caster* caster = forwardCaster();
    ENGINE_ASSERT(caster != nullptr, "a bot casts ahead");
    if (!caster) return;
    const TrafficVehicle* car = vehicle();
    // Looks at least one second of travel ahead: with a default of 20 m, a bot at 30 m/s casts 30
    // m.
    caster->SetCastDistance(std::max(car ? car->speed() : 0.0f, m_defaultCastDistance));
    caster->Cast();
}

void BotController::Simulate(float deltaTime) {
    TrafficVehicle* car = vehicle();
    const Quilo::Raycasting::Caster* caster = forwardCaster();
    ENGINE_ASSERT(car != nullptr && caster != nullptr, "a bot drives a vehicle and casts ahead");
    if (!car || !caster) return;

    float dist = caster->castDistance();
    const Vehicles::Vehicle* ahead = nullptr;
    for (int32_t i = 0; i < caster->hitCount(); ++i) {
        const Engine::RaycastHit& hit = caster->GetHitUnsafe(i);
        // Hits need not come sorted: each accepted one shortens dist, and farther ones are skipped
        // from then on.
        if (!IsOtherHit(hit) || hit.distance > dist) continue;
        dist = hit.distance;
        const auto* other = OnBody<Vehicles::Vehicle>(hit);
        if (!other) continue;
        // The slowest vehicle accepted so far is kept, even if a later hit is nearer. A car at 30
        // m doing 5 m/s followed by one at 10 m doing 10 m/s gives distance 10 with speed 5.
        if (!ahead || ahead->speed() > other->speed()) ahead = other;
        if (car->isBlinking()) continue;
        const auto* player = dynamic_cast<const Vehicles::ISplinePlayerVehicle*>(other);
        // A negative dot product means the player is moving against the bot's direction, which
        // earns a flash of the lights.
        if (player && Engine::Vector3::Dot(player->velocity(), car->velocity()) < 0.0f) car->Blink(kOncomingFlashes);
    }

    DriveSituation situation;
    situation.expectedSpeed = m_expectedSpeed / kKmhPerMs;
    situation.targetSpeed = situation.expectedSpeed * m_scaledSpeedMultiplier;
    situation.speed = car->speed();
    if (!ahead) {
        m_needToChangeLanes = false;
    } else {
        situation.following = true;
        situation.aheadSpeed = ahead->speed();
        // Negative once the bot is too close: 8 m away with a safe distance of 10 gives -2.
        situation.gap = dist - m_safeDistance;
        // During a lane change or the cooldown the earlier wish stands. Otherwise it is set only
        // behind another traffic vehicle that keeps its lane and is slower than the target speed.
        if (!car->isChangingLines() &&
            Engine::Time::TimeAsDouble() - m_lastChangeLineTimestamp > static_cast<double>(m_changeLaneCooldown)) {
            const auto* bot = dynamic_cast<const TrafficVehicle*>(ahead);
            m_needToChangeLanes = bot && !bot->isChangingLines() && ahead->speed() < situation.targetSpeed;
        }
    }

    const float demand = DriveDemand(situation);
    // One demand feeds both pedals: -0.4 aims gas at 0 and brake at 0.4. Each eases at its own
    // rate, so the two may overlap briefly.
    m_currentGas += (std::max(demand, 0.0f) - m_currentGas) * SmoothingFraction(deltaTime, m_gasChangeTime);
    m_currentBrake += (std::max(-demand, 0.0f) - m_currentBrake) * SmoothingFraction(deltaTime, m_brakeChangeTime);
    car->SetGas(m_currentGas);
    car->SetBrake(m_currentBrake);

    // Distance covered this step, from the speed read before the new pedal values were set.
    const float roll = situation.speed * deltaTime;
    for (int32_t i = 0; i < car->wheelCount(); ++i)
        if (Vehicles::Wheel* wheel = car->GetWheel(i)) {
            wheel->Roll(roll);
            wheel->UpdateWheel(deltaTime);
        }
}

// A failed roll keeps the wish, so a later call may try again; the chance therefore applies per
// call.
void BotController::TryChangeLane() {
    if (m_needToChangeLanes && Engine::Random::Global().Value() < m_changeLaneChance) ChangeLane();
}

void BotController::ChangeLane() {
    const TrafficVehicle* car = vehicle();
    if (!Enabled() || !car || car->speed() < kMinLaneChangeSpeed) return;
    // Stamped before the lanes are examined, so a refused attempt also delays Simulate's next
    // decision about the wish.
    m_lastChangeLineTimestamp = Engine::Time::TimeAsDouble();
    const RoadLayout* layout = m_layout.Get();
    ENGINE_ASSERT(layout != nullptr, "SetPath gave the bot its road layout");
    if (!layout) return;

    const RoadLane& current = car->currentLane();
    RoadLane left, right;
    layout->GetNeighborLanes(current, left, right);
    const bool preferLeft = Engine::Random::Global().Value() > 0.5f;
    const RoadLane& preferred = preferLeft ? left : right;
    const RoadLane& other = preferLeft ? right : left;
    Quilo::Raycasting::Caster* preferredCaster = (preferLeft ? m_leftSideCaster : m_rightSideCaster).Get();
    Quilo::Raycasting::Caster* otherCaster = (preferLeft ? m_rightSideCaster : m_leftSideCaster).Get();
    // A lane counts only if it exists and runs the same way. The other side is tried when the
    // preferred lane does not qualify, but not when traffic blocks it.
    auto qualifies = [&](const RoadLane& lane) { return lane.IsValid() && lane.reversed == current.reversed; };
    if (qualifies(preferred))
        TryChangeLane(preferredCaster, preferred);
    else if (qualifies(other))
        TryChangeLane(otherCaster, other);
}

bool BotController::TryChangeLane(Quilo::Raycasting::Caster* caster, const RoadLane& lane) {
    TrafficVehicle* car = vehicle();
    ENGINE_ASSERT(car != nullptr && caster != nullptr, "a bot drives a vehicle and casts to both sides");
    if (!car || !caster) return false;

    const float speed = car->speed();
    const float halfLength = car->extents().z;
    Engine::Vector3 origin = caster->castOrigin();
    // Subtracting origin.z fixes where the cast ends: half a length plus one second of travel
    // ahead. With half length 2, speed 15 and origin.z -5, it casts 22 and ends at 17.
    caster->SetCastDistance(halfLength + speed - origin.z);
    // Moves the cast sideways onto the target lane; the multiplier flips the side by travel
    // direction. Offsets 1.75 to 5.25 with -1 give -3.5.
    origin.x = (lane.offsetFromCenter - car->currentLane().offsetFromCenter) * car->directionMultiplier();
    caster->SetCastOrigin(origin);
    caster->Cast();

    const Engine::Vector3 position = transform()->Position();
    for (int32_t i = 0; i < caster->hitCount(); ++i) {
        const auto* bot = OtherOnBody<BotController>(caster->GetHitUnsafe(i));
        if (!bot) continue;
        const TrafficVehicle* otherCar = bot->vehicle();
        ENGINE_ASSERT(otherCar != nullptr, "a bot drives a vehicle");
        if (!otherCar) continue;
        // The other bot must be clearly faster: at speed 20, one doing 21 blocks the change
        // (19.95) and one doing 22 does not (20.9).
        if (otherCar->speed() * kClearlyFaster < speed) return false;
        const float reach = halfLength + otherCar->extents().z;
        // Even a faster bot blocks while the centres are closer than both half lengths together;
        // comparing squares avoids a square root.
        if ((bot->transform()->Position() - position).SqrMagnitude() < reach * reach) return false;
    }
    car->ChangeLine(lane);
    m_needToChangeLanes = false;
    return true;
}

// Distance to the nearest path point, positive on the right of the path direction and negative on
// the left. Height differences count too.
float BotController::GetCalculateRoadOffset() const {
    const TrafficVehicle* car = vehicle();
    const Engine::VertexPath* path = car ? car->Path() : nullptr;
    ENGINE_ASSERT(path != nullptr, "SetPath gave the bot its road");
    if (!path) return 0.0f;
    const Engine::Vector3 position = transform()->Position();
    const Engine::PathPoint nearest =
        path->GetPathPointAtDistance(path->GetClosestDistanceAlongPath(position).distance);
    const float distance = Engine::Vector3::Distance(position, nearest.position);
    return IsTransformOnRightSide(nearest, transform()) ? distance : -distance;
}

float BotController::GetClothestDistanceToPath() const {
    return std::fabs(GetCalculateRoadOffset());
}

bool BotController::IsTransformOnRightSide(const Engine::PathPoint& point, const Engine::Transform* transform) {
    ENGINE_ASSERT(transform != nullptr, "a transform to place");
    if (!transform) return false;
    const Engine::Vector3& d = point.direction;
    // The vector is the direction turned to its right in the ground plane: forward (0, 0, 1) gives
    // (1, 0, 0). A point exactly on the line counts as left.
    return Engine::Vector3::Dot(transform->Position() - point.position, {d.z, 0.0f, -d.x}) > 0.0f;
}

void BotController::DebugDisableCollider(bool disable) {
    m_debugDisableCollider = disable;
    for (const auto& collider : m_colliders)
        if (auto* c = collider.Get()) c->SetEnabled(!disable);
}

Engine::Vector3 BotController::extents() const {
    const TrafficVehicle* car = vehicle();
    return car ? car->extents() : Engine::Vector3::Zero();
}

Engine::Vector3 BotController::extentsOffset() const {
    const TrafficVehicle* car = vehicle();
    return car ? car->extentsOffset() : Engine::Vector3::Zero();
}

// Filters out the bot's own colliders, which its casts can strike, so that it does not brake for
// or yield to itself.
bool BotController::IsOtherHit(const Engine::RaycastHit& hit) const {
    const Engine::Collider* collider = hit.collider.Get();
    return collider && std::none_of(m_colliders.begin(), m_colliders.end(), [collider](const auto& own) {
               return own.Raw() == collider;
           });
}

// The front and tail lights switch together, so callers cannot leave one set on without the other.
void BotController::SetHeadAndTailLights(bool on) {
    TrafficVehicle* car = vehicle();
    if (!car) return;
    if (on) {
        car->EnableFrontCloseLights();
        car->EnableTailLights();
    } else {
        car->DisableFrontCloseLights();
        car->DisableTailLights();
    }
}

}  // namespace Game::Scripts::Traffic
