#include "content/ride/RoadFollowDriver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/road/RoadBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/math/Mathf.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"

namespace Content::Ride {
namespace {

// The driver steers for a sideways acceleration and reads full lock as kFullLock of it: the bikes' steering
// curves ask about that much or more at every speed, so the lane terms are stiff enough to take up the rest.
constexpr float kFullLock = 14.0f;        // m/s^2
constexpr float kLaneStiffness = 3.0f;    // m/s^2 per m off the lane
constexpr float kLaneDamping = 7.0f;      // m/s^2 per m/s of sideways speed
constexpr float kBendShare = 0.9f;        // of the bend's own acceleration, steered ahead of the lane error
constexpr float kPreviewSeconds = 0.6f;   // the road's bend is read this far ahead, as the steer lags
constexpr float kBendSpan = 10.0f;        // m over which the bend is measured
constexpr float kStickDeadZone = 0.2f;    // just above the joystick axis dead zone (0.19)
constexpr float kStickEase = 0.5f;        // s, the player controller eases its turn towards the stick over this
// Looking down the lanes: a few times a second, along the road in short straight sweeps at a car's middle.
constexpr int32_t kLookEveryFrames = 5;
constexpr float kLookSeconds = 3.0f;      // of own speed ahead
constexpr float kLookMin = 40.0f, kLookMax = 160.0f;  // m
constexpr float kSweepLength = 20.0f;     // m
constexpr float kSweepRadius = 1.0f;      // m
constexpr float kSweepHeight = 0.8f;      // m above the road
constexpr float kBesideBack = 4.0f;       // m behind the bike where a neighbouring lane's traffic counts
constexpr float kBetterBy = 10.0f;        // m more clear road before a lane change is worth it
constexpr float kBrakeDecel = 5.0f;       // m/s^2 the rider counts on braking
constexpr float kBrakeMargin = 6.0f;      // m kept to the car ahead
constexpr float kBrakeClosing = 2.0f;     // m/s: closing slower than this, the rider rolls up behind

// The signed bend (1/m, positive to the right) of the path around that distance.
float BendAt(const Engine::VertexPath& path, float distance) {
    Engine::Vector3 a = path.GetDirectionAtDistance(distance - 0.5f * kBendSpan);
    Engine::Vector3 b = path.GetDirectionAtDistance(distance + 0.5f * kBendSpan);
    a.y = b.y = 0;
    return std::atan2(Engine::Vector3::Cross(a, b).y, Engine::Vector3::Dot(a, b)) / kBendSpan;
}

}  // namespace

void RoadFollowDriver::Setup(Engine::Transform* bike, Engine::PathHolder* road, std::vector<RideScript::Follow> goals) {
    bike_ = bike;
    road_ = road;
    goals_ = std::move(goals);
    next_ = 0;
    offset_.reset();
    steerOwed_ = 0.0f;
    turn_ = 0.0f;
    lanes_.clear();
    SetBraking(false);
    startedAt_ = Engine::Time::UnscaledTimeAsDouble();
    lastPosition_ = bike ? bike->Position() : Engine::Vector3::Zero();
    lookPosition_ = lastPosition_;
    lookTime_ = Engine::Time::TimeAsDouble();
}

void RoadFollowDriver::Update() {
    if (!bike_ || !road_) return;
    const double now = Engine::Time::UnscaledTimeAsDouble() - startedAt_;
    bool changed = false;
    for (; next_ < goals_.size() && goals_[next_].time <= now; ++next_) {
        offset_ = goals_[next_].offset;
        lanes_ = goals_[next_].lanes;
        lookFrames_ = 0;
        changed = true;
    }
    if (changed && !offset_) Engine::ScriptedInput::SetJoystickAxis(0, 0.0f);
    if (changed && lanes_.size() < 2) SetBraking(false);
    const Engine::Vector3 position = bike_->Position();
    const float dt = Engine::Time::DeltaTime();
    const float speed = dt > 0 ? Engine::Vector3::Distance(position, lastPosition_) / dt : 0.0f;
    lastPosition_ = position;
    if (!offset_) return;

    const auto& path = road_->Path();
    const float here = path.FastClosestDistance(position).distance;
    if (lanes_.size() > 1 && --lookFrames_ <= 0) {
        // The speed over the looks' interval: a frame without a physics step leaves the bike where it was.
        const double time = Engine::Time::TimeAsDouble();
        const float overLook = time > lookTime_ ? Engine::Vector3::Distance(position, lookPosition_) /
                                                      static_cast<float>(time - lookTime_)
                                                : 0.0f;
        lookFrames_ = kLookEveryFrames;
        lookTime_ = time;
        lookPosition_ = position;
        ChooseLane(here, overLook);
    }
    Engine::Vector3 along = path.GetDirectionAtDistance(here);
    Engine::Vector3 forward = bike_->Forward();
    Engine::Vector3 off = position - path.GetPointAtDistance(here);
    along.y = forward.y = off.y = 0;
    const float error = Engine::Vector3::Dot(off, path.GetNormalAtDistance(here)) - *offset_;
    const float heading = std::atan2(Engine::Vector3::Cross(along, forward).y, Engine::Vector3::Dot(along, forward));
    const float sideways = speed * std::sin(heading);
    const float bend = BendAt(path, here + speed * kPreviewSeconds);
    const float wanted = kBendShare * speed * speed * bend - kLaneStiffness * error - kLaneDamping * sideways;
    const float steer = Engine::Mathf::Clamp(wanted / kFullLock, -1.0f, 1.0f);
    // The stick leads the eased turn so that the turn reaches the steer wanted; a lead inside the dead zone
    // goes out as pulses of the dead zone's size that average to it.
    const float ease = dt > 0 ? Engine::Mathf::Clamp01(dt / kStickEase) : 0.0f;
    const float lead = ease > 0 ? Engine::Mathf::Clamp(turn_ + (steer - turn_) / ease, -1.0f, 1.0f) : steer;
    float sent = lead;
    if (std::abs(lead) < kStickDeadZone) {
        steerOwed_ += lead;
        sent = std::abs(steerOwed_) >= kStickDeadZone ? std::copysign(kStickDeadZone, steerOwed_) : 0.0f;
        steerOwed_ -= sent;
    } else {
        steerOwed_ = 0.0f;
    }
    turn_ += (sent - turn_) * ease;
    Engine::ScriptedInput::SetJoystickAxis(0, sent);
}

RoadFollowDriver::Ahead RoadFollowDriver::LookAhead(float from, float offset, float range) const {
    const int traffic = Engine::LayerMask::NameToLayer("traffic");
    if (traffic < 0) return {range, 0.0f};
    const auto& path = road_->Path();
    const Engine::Vector3 up = Engine::Vector3::Up() * kSweepHeight;
    for (float done = 0.0f; done < range; done += kSweepLength) {
        const Engine::Vector3 a = Road::PointOnRoad(path, from + done, offset) + up;
        const Engine::Vector3 b = Road::PointOnRoad(path, from + done + kSweepLength, offset) + up;
        Engine::RaycastHit hit;
        if (!Engine::Physics::SphereCast(a, kSweepRadius, (b - a).Normalized(), hit, Engine::Vector3::Distance(a, b),
                                         1 << traffic, Engine::QueryTriggerInteraction::Ignore))
            continue;
        const Engine::Rigidbody* body = hit.rigidbody.Get();
        const float speed = body ? Engine::Vector3::Dot(body->Velocity(), path.GetDirectionAtDistance(from + done)) : 0.0f;
        return {done + hit.distance, speed};
    }
    return {range, 0.0f};
}

// A lane is worth what it leaves clear ahead a few seconds on; the bike brakes when the lane it rides in, or
// the one it is moving to, closes in faster than it can brake for.
void RoadFollowDriver::ChooseLane(float here, float speed) {
    const float range = Engine::Mathf::Clamp(speed * kLookSeconds, kLookMin, kLookMax);
    // A car coming the other way makes its lane worth nothing near.
    auto worth = [&](const Ahead& ahead) {
        return ahead.speed < 0.0f ? ahead.gap - kLookMax : ahead.gap + kLookSeconds * std::max(ahead.speed - speed, 0.0f);
    };
    auto mustBrake = [&](const Ahead& ahead) {
        const float closing = speed - ahead.speed;
        return ahead.gap < range && closing > kBrakeClosing && ahead.gap < kBrakeMargin + closing * closing / (2.0f * kBrakeDecel);
    };
    const float lateral = Engine::Vector3::Dot(bike_->Position() - road_->Path().GetPointAtDistance(here),
                                               road_->Path().GetNormalAtDistance(here));
    size_t own = 0, inside = 0;
    std::vector<Ahead> aheads;
    aheads.reserve(lanes_.size());
    for (size_t i = 0; i < lanes_.size(); ++i) {
        if (offset_ && lanes_[i] == *offset_) own = i;
        if (std::abs(lanes_[i] - lateral) < std::abs(lanes_[inside] - lateral)) inside = i;
    }
    for (size_t i = 0; i < lanes_.size(); ++i) {
        // Ahead of the bike in the lanes it is in or heading for; beside it too in the others.
        const bool mine = i == own || i == inside;
        Ahead ahead = mine ? LookAhead(here + 2.0f, lanes_[i], range) : LookAhead(here - kBesideBack, lanes_[i], range + kBesideBack);
        if (!mine) ahead.gap -= kBesideBack;
        aheads.push_back(ahead);
    }
    size_t best = own;
    for (size_t i = 0; i < aheads.size(); ++i)
        if (worth(aheads[i]) > worth(aheads[best])) best = i;
    if (aheads[own].gap < range && worth(aheads[best]) > worth(aheads[own]) + kBetterBy) own = best;
    offset_ = lanes_[own];
    SetBraking(mustBrake(aheads[own]) || mustBrake(aheads[inside]));
}

void RoadFollowDriver::SetBraking(bool on) {
    if (on == braking_) return;
    braking_ = on;
    if (on)
        Engine::ScriptedInput::PressKey(Engine::KeyCode::DownArrow);
    else
        Engine::ScriptedInput::ReleaseKey(Engine::KeyCode::DownArrow);
}

}  // namespace Content::Ride
