/*
 * Drives one pooled traffic car along a road path. StartBot places it and makes its body solid;
 * each physics step then picks a speed from what is ahead and a direction from the path or from
 * lane-change waypoints, and writes both as the body's velocity. Update refreshes the path
 * distance and turns the car. Crashes and lane changes are flags these steps read, and routines
 * vary the cruising speed and end a crash. StopBot parks the car for reuse.
 */
#include "game/oldtraffic/Bot.h"

#include <array>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/spline/PathHolder.h"
#include "game/oldtraffic/Traffic.h"
#include "game/traffic/RoadLayout.h"

namespace Game::Scripts::OldTraffic {

namespace {

// How far ahead each lane-change waypoint lies, and what share of the sideways shift is done
// there. Going from lane value 2 to 6, the third point is 50 ahead at value 4.
constexpr std::array<float, Bot::kWaypointCount> kWaypointAhead = {20.0f, 40.0f, 50.0f, 60.0f, 70.0f, 80.0f};
constexpr std::array<float, Bot::kWaypointCount> kWaypointShare = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f};
constexpr float kSteerAhead = 5.0f;       // metres
constexpr float kSideCheckDistance = 4.0f;  // metres
constexpr size_t kHitBufferSize = 8;

// The blink of turn and hazard lights: on for half of each 0.8 s.
bool BlinkOn() { return Engine::Mathf::PingPong(Engine::Time::time() * 2.5f, 1.0f) > 0.5f; }

void SetLight(Engine::Light* light, const Engine::Color& color, float intensity) {
    if (!light) return;
    light->SetColor(color);
    light->SetIntensity(intensity);
}

}  // namespace

// An empty list gives -1, and on a tie the lower index wins because the comparison is strict.
int32_t Bot::NearestLaneIndex(const std::vector<float>& laneValues, float value) {
    int32_t best = -1;
    float bestGap = 0.0f;
    for (size_t i = 0; i < laneValues.size(); ++i) {
        const float gap = std::abs(laneValues[i] - value);
        if (best < 0 || gap < bestGap) {
            best = static_cast<int32_t>(i);
            bestGap = gap;
        }
    }
    return best;
}

void Bot::FillPartsFromChildren() {
    Engine::Transform* root = transform();
    FL = root->Find("BotFL");
    FR = root->Find("BotFR");
    BL = root->Find("BotRL");
    BR = root->Find("BotRR");
    rAxle = root->Find("rAxleBot");
}

// Looks the parts up once and caches them. A failure is logged one time but the lookup is retried
// on each call, so parts added later are still found.
bool Bot::EnsureParts() {
    if (m_partsReady) return true;
    m_rigidbody = gameObject()->GetComponent<Engine::Rigidbody>();
    m_collider = gameObject()->GetComponentInChildren<Engine::BoxCollider>(true);
    if (!m_rigidbody || !m_collider) {
        if (!m_partsMissingLogged)
            Engine::Log::Error("Bot: needs a Rigidbody and a BoxCollider on its object or below; it stays idle", this);
        m_partsMissingLogged = true;
        return false;
    }
    // The collider's place along the car in the car's own frame: a pooled car at the origin reads the same as
    // the world z, and a car already placed on the road does not skew its sizes.
    const Engine::BoxCollider& box = *m_collider;
    const float half = box.Size().z * 0.5f;
    const float offset = transform()->InverseTransformPoint(box.transform()->TransformPoint(box.Center())).z;
    // Distances from the car's origin to its ends: a box of length 4 centred 0.5 forward gives 1.5
    // behind and 2.5 in front.
    backSize = half - offset;
    frontSize = half + offset;
    // The lane values are copied once, so the owner must be set and its lanes filled before the
    // first successful call.
    if (Traffic* owner = traffic.Get()) lines.assign(owner->lines.begin(), owner->lines.end());
    if (Engine::AudioSource* sound = audioSource.Get()) sound->SetMute(true);
    detectorLayers = Engine::LayerMask::GetMask({"traffic", "player"});
    newLineDirLerp.reserve(kWaypointCount);  // the physics step fills it without allocating
    m_partsReady = true;
    return true;
}

void Bot::Start() {
    if (!EnsureParts() || active) return;  // a car started before its first frame keeps its solid body
    // An idle car is a kinematic trigger, so it is neither pushed nor blocks others; StartBot
    // undoes both.
    m_rigidbody->SetIsKinematic(true);
    m_collider->SetIsTrigger(true);
}

Engine::Vector3 Bot::LanePosition(float distance, float laneValue) const {
    return ::Game::Scripts::Traffic::SidewaysPosition(m_path->Path().GetPathPointAtDistance(distance), laneValue);
}

Engine::Vector3 Bot::LanePositionAtVertex(int32_t vertex, float laneValue) const {
    const Engine::VertexPath& vertices = m_path->Path();
    Engine::PathPoint point;
    point.position = vertices.GetPoint(vertex);
    point.direction = vertices.GetTangent(vertex);
    return ::Game::Scripts::Traffic::SidewaysPosition(point, laneValue);
}

void Bot::StartBot(float startDistance, float laneValue, float averageSpeed, Engine::PathHolder* roadPath,
                   bool reversed) {
    ENGINE_ASSERT(roadPath, "a bot starts on a road path");
    if (!roadPath || !EnsureParts()) return;
    _isReverse = reversed;
    m_path = roadPath;
    line = newLine = laneValue;
    randSpeed = avSpeed = speed = needSpeed = averageSpeed;
    crash = false;
    changingLine = false;
    newLineDirLerp.clear();
    direction = Engine::Vector3::Zero();

    const Engine::VertexPath& vertices = m_path->Path();
    const Engine::Vector3 position = LanePosition(startDistance, line);
    closestDistance = vertices.FastClosestDistance(position);
    const float axleZ = rAxle ? rAxle->LocalPosition().z : 0.0f;
    // The car faces from its rear axle's spot on the lane to its own. With the axle at local z
    // -1.5 and a start at 100, that spot is at 98.5, or at 101.5 for a reversed car, which turns
    // it round.
    Engine::Vector3 facing = position - LanePosition(startDistance + (reversed ? -axleZ : axleZ), line);
    // Without an axle, or with one at z 0, the two points coincide and give no direction, so the
    // path's own is used.
    if (facing.SqrMagnitude() < 1e-8f)
        facing = vertices.GetDirectionAtDistance(startDistance) * (reversed ? -1.0f : 1.0f);
    // The node leads: the world takes its pose before the next query or step.
    transform()->SetPositionAndRotation(position, Engine::Quaternion::LookRotation(facing));
    rAxlePos = rAxle ? rAxle->Position() : position;
    active = true;
    SetLight(LLight.Get(), Engine::Color::Red(), 0.9f);
    SetLight(RLight.Get(), Engine::Color::Red(), 0.9f);
    m_rigidbody->SetIsKinematic(false);
    m_rigidbody->SetVelocity(Engine::Vector3::Zero());
    m_rigidbody->SetAngularVelocity(Engine::Vector3::Zero());
    needSpeed = averageSpeed + static_cast<float>(Engine::Random::Global().Range(-10, 16));
    m_collider->SetIsTrigger(false);
    // A car restarted without StopBot may still have its timer running; two timers would each
    // renew themselves and redraw the speed twice as often.
    StopRoutine(m_speedTimer);
    m_speedTimer = StartRoutine(SpeedChangeAfterDelay());
}

void Bot::StopBot() {
    if (Engine::AudioSource* sound = audioSource.Get()) sound->SetMute(true);
    active = false;
    crash = false;
    changingLine = false;
    newLineDirLerp.clear();
    direction = Engine::Vector3::Zero();
    closestDistance = {0.0f, 0};
    // Also ends a pending crash reset, which could otherwise clear a crash in the car's next run.
    StopAllRoutines();
    m_speedTimer = {};
    if (!EnsureParts()) return;
    m_rigidbody->SetIsKinematic(true);
    m_collider->SetIsTrigger(true);
    transform()->SetPositionAndRotation(Engine::Vector3::Zero(), Engine::Quaternion::Identity());
}

// With timer set it starts the next delay, which ends by calling back here, so the cruising speed
// is redrawn about every five seconds until the routine is stopped.
void Bot::ChangeSpeed(bool timer) {
    randSpeed = avSpeed + static_cast<float>(Engine::Random::Global().Range(-5, 11));
    if (timer) m_speedTimer = StartRoutine(SpeedChangeAfterDelay());
}

Engine::Routine Bot::SpeedChangeAfterDelay() {
    co_await Engine::WaitSeconds(5.0);
    ChangeSpeed(true);
}

Engine::Routine Bot::ClearCrashAfter(int32_t seconds) {
    co_await Engine::WaitSeconds(static_cast<double>(seconds));
    crash = false;
}

void Bot::OnCollisionEnter(const Engine::Collision& collision) {
    // Ignoring hits during a crash keeps a second reset from outliving this crash and clearing the
    // next one early.
    if (!active || crash) return;
    const Engine::GameObject* other = collision.gameObject();
    if (other && other->Layer() == kIgnoredCrashLayer) return;
    crash = true;
    StartRoutine(ClearCrashAfter(Engine::Random::Global().Range(8, 12)));
}

// Starts a change if a neighbouring lane has room. In two-way mode a car stays within its pair of
// lanes, 0 and 1 or 2 and 3; otherwise it tries the next higher lane, then the next lower, and
// also checks its side for obstacles.
void Bot::ChangeLine() {
    if (!active || crash || changingLine) return;
    Traffic* owner = traffic.Get();
    if (!owner || lines.size() != static_cast<size_t>(Traffic::kLaneCount)) return;
    const int32_t current = NearestLaneIndex(lines, line);
    const float distance = closestDistance.distance;

    // The car changes lane lists when the move begins, while line keeps the old value until
    // UpdateDirection ends the move. The emptied waypoint list tells UpdateDirection to build a
    // new one.
    auto begin = [&](int32_t target) {
        owner->RemoveBotFromLineList(this, current);
        newLine = lines[static_cast<size_t>(target)];
        owner->InsertBotToLineList(this, distance, target);
        newLineDirLerp.clear();
        changingLine = true;
    };

    if (owner->TwoWayMode()) {
        // Oncoming cars on lanes 0 and 1 face down the path, so their sizes swap ends.
        const bool oncoming = current < 2;
        const int32_t target = oncoming ? 1 - current : (current == 2 ? 3 : 2);
        // At distance 100 with 1.5 behind and 2.5 in front, an oncoming car covers 97.5 to 101.5,
        // another one 98.5 to 102.5.
        const float front = distance + (oncoming ? backSize : frontSize);
        const float back = distance - (oncoming ? frontSize : backSize);
        if (owner->CouldChangeLine(front, back, speed, target)) begin(target);
        return;
    }
    const float front = distance + frontSize;
    const float back = distance - backSize;
    // An edge lane has one neighbour; -1 marks the unused slot, which the loop skips.
    std::array<int32_t, 2> targets{current + 1, current - 1};
    if (current == 0) targets = {1, -1};
    if (current == Traffic::kLaneCount - 1) targets = {current - 1, -1};
    for (int32_t target : targets) {
        if (target < 0) continue;
        if (owner->CouldChangeLine(front, back, speed, target) && SideIsClear(target > current)) {
            begin(target);
            return;
        }
    }
}

// Sweeps a box to the right for a higher lane, to the left for a lower one. A hit that shares the
// car's collider or rigidbody is the car itself; another hit blocks the change.
bool Bot::SideIsClear(bool towardHigherLane) const {
    const Engine::BoxCollider& box = *m_collider;
    const Engine::Vector3 centre = box.transform()->TransformPoint(box.Center());
    const Engine::Vector3 side = transform()->Right() * (towardHigherLane ? 1.0f : -1.0f);
    std::array<Engine::RaycastHit, kHitBufferSize> hits;
    // Turned with the car, so the box's length lies along the road whichever way the road runs.
    const int32_t count = Engine::Physics::BoxCastNonAlloc(centre, {0.1f, 0.1f, box.Size().z}, side, hits,
                                                           transform()->Rotation(), kSideCheckDistance,
                                                           Engine::Physics::kAllLayers);
    for (int32_t i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = hits[static_cast<size_t>(i)];
        if (hit.collider.Raw() != m_collider.Raw() && hit.rigidbody.Raw() != m_rigidbody.Raw()) return false;
    }
    return true;
}

void Bot::Update() {
    if (!active || !m_path || !EnsureParts()) return;
    const float dt = Engine::Time::DeltaTime();
    closestDistance =
        m_path->Path().FastClosestDistance(transform()->Position(), closestDistance.nextVertexIndex, _isReverse);
    for (const auto& wheel : {FL, FR, BL, BR})
        if (Engine::Transform* w = wheel.Get()) w->Rotate({dt * speed * 100.0f, 0.0f, 0.0f});
    // The car turns as its rear axle trails: it looks along the axle's path since the last frame.
    Engine::Transform* axle = rAxle ? rAxle.Get() : transform();
    const Engine::Vector3 moved = axle->Position() - rAxlePos;
    // A standing car has moved too little to give a direction, so it keeps its rotation.
    if (moved.SqrMagnitude() > 1e-8f) transform()->SetRotation(Engine::Quaternion::LookRotation(moved));
    // Read again after the turn, since rotating the car swings the axle; the earlier position
    // would count that swing as travel next frame.
    rAxlePos = axle->Position();
    if (Engine::AudioSource* sound = audioSource.Get()) {
        const float load = Engine::Mathf::Clamp01(speed / 120.0f);
        sound->SetVolume(load);
        sound->SetPitch(0.4f + 0.6f * load);
    }
}

void Bot::FixedUpdate() {
    if (!active || !m_path || !EnsureParts()) return;
    BotMove();
}

// UpdateDirection measures its reach with the velocity of the previous step, so it runs before the
// new one is written. The lights come last and show what this step settled on.
void Bot::BotMove() {
    UpdateSpeed(Engine::Time::FixedDeltaTime());
    UpdateDirection();
    // A crashed car keeps the pace the collision left it, instead of the one its speed value asks
    // for.
    const float magnitude = crash ? m_rigidbody->Velocity().Magnitude() : speed / speedMultiplier;
    m_rigidbody->SetVelocity(direction.Normalized() * magnitude);
    UpdateLights();
}

void Bot::UpdateSpeed(float fixedDeltaTime) {
    // These values hold for a crash: speed falls by 30 a second toward 0, so from 90 it takes
    // three seconds, and the car later pulls away from what is left.
    float target = 0.0f;
    float rate = 30.0f;
    if (!crash) {
        const Engine::BoxCollider& box = *m_collider;
        std::array<Engine::RaycastHit, kHitBufferSize> hits;
        const int32_t count = Engine::Physics::BoxCastNonAlloc(
            transform()->Position() + Engine::Vector3::Up(), {box.Size().x * 0.5f, 0.5f, 0.5f}, transform()->Forward(),
            hits, transform()->Rotation(), kDetectDistance, detectorLayers);
        // The cast starts inside the car's own body; that one is not ahead of it.
        const Engine::RaycastHit* nearest = nullptr;
        for (int32_t i = 0; i < count; ++i) {
            const Engine::RaycastHit& hit = hits[static_cast<size_t>(i)];
            if (hit.collider.Raw() == m_collider.Raw() || hit.rigidbody.Raw() == m_rigidbody.Raw()) continue;
            if (!nearest || hit.distance < nearest->distance) nearest = &hit;
        }
        if (nearest) {
            if (const Engine::Rigidbody* other = nearest->rigidbody.Get()) {
                const float otherSpeed = other->Velocity().Magnitude() * speedMultiplier;
                // Aims for 3 below the speed of the car ahead, so 57 behind one doing 60. A car
                // already at or below that keeps its earlier needSpeed.
                if (speed > otherSpeed - 3.0f) needSpeed = Engine::Mathf::Clamp(otherSpeed - 3.0f, 0.0f, 1000.0f);
            }
            // The nearer the obstacle, the faster the speed changes: 200 a second at distance 0,
            // 105 at 7, and from 14 on 10, the free-road rate.
            rate = 200.0f - 190.0f * Engine::Mathf::Clamp01(nearest->distance / 14.0f);
            target = needSpeed;
        } else {
            target = needSpeed = randSpeed;
            rate = 10.0f;
        }
    }
    speed = Engine::Mathf::MoveTowards(speed, target, rate * fixedDeltaTime);
}

// Leaves a vector whose length has no meaning, because BotMove normalises it: toward the current
// waypoint during a lane change, otherwise toward the next vertex shifted onto the lane.
void Bot::UpdateDirection() {
    const Engine::Vector3 position = transform()->Position();
    const Engine::VertexPath& vertices = m_path->Path();
    if (changingLine) {
        // The waypoints are fixed at the first step of the change. For a reversed car they lie at
        // falling distances: from 500 the first two are at 480 and 460.
        if (newLineDirLerp.empty()) {
            const float sign = _isReverse ? -1.0f : 1.0f;
            for (int32_t i = 0; i < kWaypointCount; ++i) {
                const size_t k = static_cast<size_t>(i);
                newLineDirLerp.push_back(LanePosition(closestDistance.distance + sign * kWaypointAhead[k],
                                                      line + (newLine - line) * kWaypointShare[k]));
            }
            lerpCount = 0;
        }
        const float reach = m_rigidbody->Velocity().Magnitude() * Engine::Time::DeltaTime();
        if ((newLineDirLerp[static_cast<size_t>(lerpCount)] - position).Magnitude() < reach) ++lerpCount;
        // Once the last waypoint is reached the code falls through, so the same step already
        // steers by the new lane.
        if (lerpCount < kWaypointCount) {
            direction = newLineDirLerp[static_cast<size_t>(lerpCount)] - position;
            return;
        }
        line = newLine;
        newLineDirLerp.clear();
        changingLine = false;
        // The car takes on the average speed of the lane it entered, and its random speed is
        // redrawn around that without waiting for the timer.
        if (Traffic* owner = traffic.Get()) {
            const int32_t lane = NearestLaneIndex(lines, line);
            if (lane >= 0) avSpeed = owner->avSpeed[static_cast<size_t>(lane)];
        }
        randSpeed = avSpeed + static_cast<float>(Engine::Random::Global().Range(-5, 11));
    }

    // A car driving against the path heads for the vertex that starts its segment, not the one behind it.
    int32_t vertex = closestDistance.nextVertexIndex;
    if (_isReverse) {
        vertex -= 1;
        // Before vertex 0 a closed path of 100 points wraps to 99, while an open one stays at 0.
        if (vertex < 0) vertex = vertices.IsClosed() ? vertices.NumPoints() - 1 : 0;
    }
    const Engine::Vector3 target = LanePositionAtVertex(vertex, line);
    const Engine::Vector3 toTarget = target - position;
    const float gap = toTarget.Magnitude();
    if (gap >= kSteerAhead) {
        direction = toTarget;
        return;
    }
    // Near the vertex the aim shifts to a point 5 metres past it along the road, so the car does
    // not swing round as it passes over. The vertex keeps a weight of gap / 5: 0.8 at 4 metres,
    // 0.2 at 1.
    const Engine::Vector3 along = vertices.GetTangent(vertex) * (_isReverse ? -kSteerAhead : kSteerAhead);
    direction = Engine::Vector3::Lerp((target + along - position).Normalized(), toTarget.Normalized(),
                                      gap / kSteerAhead);
}

void Bot::UpdateLights() {
    // Hazard lights win over the turn signal, and that wins over the brake lights.
    if (crash) {
        const float intensity = BlinkOn() ? 1.1f : 0.0f;
        SetLight(LLight.Get(), Engine::Color::Yellow(), intensity);
        SetLight(RLight.Get(), Engine::Color::Yellow(), intensity);
        return;
    }
    if (changingLine) {
        // The light on the other side is not touched and keeps its last state.
        SetLight(newLine < line ? LLight.Get() : RLight.Get(), Engine::Color::Yellow(), BlinkOn() ? 1.1f : 0.0f);
        return;
    }
    // A needSpeed below speed means the car is still slowing down, so the red lights brighten.
    const float intensity = needSpeed < speed ? 1.2f : 0.9f;
    SetLight(LLight.Get(), Engine::Color::Red(), intensity);
    SetLight(RLight.Get(), Engine::Color::Red(), intensity);
}

}  // namespace Game::Scripts::OldTraffic
