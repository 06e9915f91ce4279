#pragma once
#include <optional>
#include <vector>

#include "content/ride/RideScript.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {
class PathHolder;
}

namespace Content::Ride {

// The rider's thumbs for the goals of a ride script: while a follow goal holds, it steers the bike along the
// road at the goal's offset, through the scripted joystick's axis 0 ("Horizontal"), as a player's input would:
// for the road's bend ahead, less the distance off the offset and the sideways speed. It knows nothing of the
// bike but its place. Given several lanes, it looks down each (for traffic cars, as a rider's eyes would) and
// keeps to the one clear farthest ahead, braking while every one is blocked close ahead.
class RoadFollowDriver final : public Engine::Behaviour {
public:
    void Setup(Engine::Transform* bike, Engine::PathHolder* road, std::vector<RideScript::Follow> goals);
    std::optional<float> Offset() const { return offset_; }
    bool Braking() const { return braking_; }

    void Update() override;
    void OnDestroy() override { SetBraking(false); }

private:
    struct Ahead {
        float gap;    // m of lane clear, up to the range looked at
        float speed;  // m/s along the road of the car there; 0 for a clear lane
    };
    void ChooseLane(float here, float speed);
    // What is ahead in the lane at offset from distance `from` on, up to `range`.
    Ahead LookAhead(float from, float offset, float range) const;
    void SetBraking(bool on);

    Engine::Ref<Engine::Transform> bike_;
    Engine::Ref<Engine::PathHolder> road_;
    std::vector<RideScript::Follow> goals_;
    size_t next_ = 0;
    double startedAt_ = 0;
    std::optional<float> offset_;
    std::vector<float> lanes_;  // to choose among; empty or one: keep offset_
    int32_t lookFrames_ = 0;    // until the lanes are looked at again
    double lookTime_ = 0.0;     // game time of the last look
    Engine::Vector3 lookPosition_;
    bool braking_ = false;      // the driver holds the brake key
    Engine::Vector3 lastPosition_;
    float steerOwed_ = 0.0f;
    float turn_ = 0.0f;  // the player controller's eased turn, as the stick sent has moved it
};

}  // namespace Content::Ride
