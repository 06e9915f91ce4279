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
// bike but its place.
class RoadFollowDriver final : public Engine::Behaviour {
public:
    void Setup(Engine::Transform* bike, Engine::PathHolder* road, std::vector<RideScript::Follow> goals);
    std::optional<float> Offset() const { return offset_; }

    void Update() override;

private:
    Engine::Ref<Engine::Transform> bike_;
    Engine::Ref<Engine::PathHolder> road_;
    std::vector<RideScript::Follow> goals_;
    size_t next_ = 0;
    double startedAt_ = 0;
    std::optional<float> offset_;
    Engine::Vector3 lastPosition_;
    float steerOwed_ = 0.0f;
    float turn_ = 0.0f;  // the player controller's eased turn, as the stick sent has moved it  // steering asked for but not yet sent through the stick's dead zone
};

}  // namespace Content::Ride
