#include "content/ride/RideRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/spline/PathHolder.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace Content::Ride {

void RideRecorder::Setup(Game::Scripts::Vehicles::SplinePlayerMotorcycle* bike, Engine::PathHolder* road) {
    bike_ = bike;
    road_ = road;
    report_ = {};
    if (bike && road) start_ = previous_ = road->Path().FastClosestDistance(bike->transform()->Position()).distance;
}

void RideRecorder::FixedUpdate() {
    if (!bike_ || !road_) return;
    const auto& path = road_->Path();
    const float length = path.Length();
    report_.seconds += Engine::Time::FixedDeltaTime();
    const float d = path.FastClosestDistance(bike_->transform()->Position()).distance;
    if (previous_ > 0.9f * length && d < 0.1f * length) ++report_.laps;
    else if (previous_ < 0.1f * length && d > 0.9f * length) --report_.laps;
    previous_ = d;
    report_.distance = static_cast<float>(report_.laps) * length + d - start_;
    if (!bike_->Crushed()) {
        report_.topSpeedKmh = std::max(report_.topSpeedKmh, std::fabs(bike_->speed()) * 3.6f);
        if (bike_->currentGear() != 0) report_.gears.insert(bike_->currentGear());  // 0 while shifting
    }
    if (bike_->Crushed() && !report_.crashed) {
        report_.crashed = true;
        report_.crashedAt = report_.seconds;
    }
}

}  // namespace Content::Ride
