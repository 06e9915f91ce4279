#pragma once
#include <cstdint>
#include <set>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class PathHolder;
}

namespace Game::Scripts::Vehicles {
class SplinePlayerMotorcycle;
}

namespace Content::Ride {

// What a ride did, measured every physics step.
struct RideReport {
    float seconds = 0;        // of game time since the ride started
    float distance = 0;       // m along the road path, laps included; negative when ridden backwards
    float topSpeedKmh = 0;    // before any crash
    std::set<int32_t> gears;  // gears the bike drove in before any crash
    int32_t laps = 0;         // forward crossings of the path's start, less backward ones
    bool crashed = false;
    float crashedAt = 0;      // seconds into the ride
};

class RideRecorder final : public Engine::Behaviour {
public:
    static constexpr int kExecutionOrder = 100;  // after the bike's step

    void Setup(Game::Scripts::Vehicles::SplinePlayerMotorcycle* bike, Engine::PathHolder* road);
    const RideReport& Report() const { return report_; }

    void FixedUpdate() override;

private:
    Engine::Ref<Game::Scripts::Vehicles::SplinePlayerMotorcycle> bike_;
    Engine::Ref<Engine::PathHolder> road_;
    RideReport report_;
    float start_ = 0;     // path distance at the start
    float previous_ = 0;  // path distance at the last step
};

}  // namespace Content::Ride
