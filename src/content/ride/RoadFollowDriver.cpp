#include "content/ride/RoadFollowDriver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/road/RoadBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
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
    startedAt_ = Engine::Time::UnscaledTimeAsDouble();
    lastPosition_ = bike ? bike->Position() : Engine::Vector3::Zero();
}

void RoadFollowDriver::Update() {
    if (!bike_ || !road_) return;
    const double now = Engine::Time::UnscaledTimeAsDouble() - startedAt_;
    bool changed = false;
    for (; next_ < goals_.size() && goals_[next_].time <= now; ++next_) {
        offset_ = goals_[next_].offset;
        changed = true;
    }
    if (changed && !offset_) Engine::ScriptedInput::SetJoystickAxis(0, 0.0f);
    const Engine::Vector3 position = bike_->Position();
    const float dt = Engine::Time::DeltaTime();
    const float speed = dt > 0 ? Engine::Vector3::Distance(position, lastPosition_) / dt : 0.0f;
    lastPosition_ = position;
    if (!offset_) return;

    const auto& path = road_->Path();
    const float here = path.FastClosestDistance(position).distance;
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

}  // namespace Content::Ride
