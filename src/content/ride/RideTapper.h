#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "content/ride/RideScript.h"
#include "engine/core/Behaviour.h"

namespace Content::Ride {

// The rider's finger for the tap goals of a ride script: from each goal's time (real seconds since the ride
// started) it waits for an active, interactable button of that name and touches its middle for one frame. Goals
// wait apart: one whose button never shows holds back no other. A button just touched takes no further goal
// until it has gone away (hidden or not interactable), so several goals of one name serve its showings in turn.
class RideTapper final : public Engine::Behaviour {
public:
    void Setup(std::vector<RideScript::Tap> taps);
    size_t Tapped() const { return tapped_; }

    void Update() override;

private:
    std::vector<RideScript::Tap> taps_;
    std::vector<bool> done_;
    size_t tapped_ = 0;
    float startedAt_ = 0;
    bool touching_ = false;
    std::string lastTarget_;  // touched and not yet seen gone
};

}  // namespace Content::Ride
