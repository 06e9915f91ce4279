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

namespace Content::Ride {
namespace {

constexpr float kSteerPerDegree = 0.03f;  // turn input per degree of heading error
constexpr float kSteerLead = 0.5f;        // s, the heading error's rate counts this far ahead
constexpr float kLookAheadSeconds = 2.0f;
constexpr float kMinLookAhead = 8.0f;  // m
constexpr float kStickDeadZone = 0.2f;  // just above the joystick axis dead zone (0.19)

}  // namespace

void RoadFollowDriver::Setup(Engine::Transform* bike, Engine::PathHolder* road, std::vector<RideScript::Follow> goals) {
    bike_ = bike;
    road_ = road;
    goals_ = std::move(goals);
    next_ = 0;
    offset_.reset();
    steerOwed_ = 0.0f;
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
    const float ahead = std::max(kMinLookAhead, speed * kLookAheadSeconds);
    Engine::Vector3 toTarget = Road::PointOnRoad(path, here + ahead, *offset_) - position;
    Engine::Vector3 forward = bike_->Forward();
    toTarget.y = 0;
    forward.y = 0;
    const float cross = Engine::Vector3::Cross(forward, toTarget).y;
    const float angle = std::atan2(cross, Engine::Vector3::Dot(forward, toTarget)) * Engine::Mathf::Rad2Deg;
    // A new goal's first frame has no rate yet.
    const float rate = dt > 0 && !changed ? (angle - lastAngle_) / dt : 0.0f;
    lastAngle_ = angle;
    const float steer = Engine::Mathf::Clamp((angle + kSteerLead * rate) * kSteerPerDegree, -1.0f, 1.0f);
    // A steer inside the dead zone goes out as pulses of the dead zone's size that average to it.
    float sent = steer;
    if (std::abs(steer) < kStickDeadZone) {
        steerOwed_ += steer;
        sent = std::abs(steerOwed_) >= kStickDeadZone ? std::copysign(kStickDeadZone, steerOwed_) : 0.0f;
        steerOwed_ -= sent;
    } else {
        steerOwed_ = 0.0f;
    }
    Engine::ScriptedInput::SetJoystickAxis(0, sent);
}

}  // namespace Content::Ride
