#pragma once
#include <cstddef>
#include <vector>

#include "content/ride/RideScript.h"
#include "engine/core/Behaviour.h"

namespace Content::Ride {

// The rider's finger for the tap goals of a ride script: from each goal's time (real seconds since the ride
// started) it waits for an active, interactable button of that name and touches its middle for one frame.
class RideTapper final : public Engine::Behaviour {
public:
    void Setup(std::vector<RideScript::Tap> taps);
    size_t Tapped() const { return next_; }

    void Update() override;

private:
    std::vector<RideScript::Tap> taps_;
    size_t next_ = 0;
    float startedAt_ = 0;
    bool touching_ = false;
};

}  // namespace Content::Ride
