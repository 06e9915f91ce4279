/*
 * Places the crash camera's target after a crash. StartFollow picks one of three routines from
 * _logic: one projects a point along the road and holds it for about a second, the other two place
 * the transform once, behind the bike. FollowBike also stores the vehicle, which makes Update move
 * the transform with it every frame.
 */
#include "game/cameras/DeathPathFollower.h"

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/spline/VertexPath.h"

namespace Game::Scripts::Cameras {
namespace {
using VehicleRef = Engine::Ref<Vehicles::ISplinePlayerVehicle>;
}  // namespace

void DeathPathFollower::StartFollow(Vehicles::ISplinePlayerVehicle* vehicle) {
    Engine::Routine (DeathPathFollower::*logic)(VehicleRef) = nullptr;
    switch (_logic) {
        case DeathLogic::MoveForward: logic = &DeathPathFollower::MoveForward; break;
        case DeathLogic::StayAtPlace: logic = &DeathPathFollower::StayAtPlace; break;
        case DeathLogic::FollowBike: logic = &DeathPathFollower::FollowBike; break;
    }
    // Still null when _logic holds a value outside the enum; a routine already running is then
    // left alone.
    if (!logic) return;
    // Stops the earlier routine, which could otherwise go on moving the transform against the new
    // one.
    if (_iEMove.IsRunning()) StopRoutine(_iEMove);
    _iEMove = StartRoutine((this->*logic)(VehicleRef(vehicle)));
}

void DeathPathFollower::UpdatePos(const Engine::Vector3& position, float v, bool f) {
    ENGINE_ASSERT(m_path, "DeathPathFollower needs the road path");
    if (!m_path) return;
    const float s = m_path->FastClosestDistance(position).distance;
    // With the closest road point at distance 100 and v at 30, this takes distance 130 when f is
    // true and 70 when it is false. The facing is reversed in the second case as well.
    const Engine::PathPoint point = m_path->GetPathPointAtDistance(f ? s + v : s - v);
    transform()->SetPositionAndRotation(point.position,
                                        Engine::Quaternion::LookRotation(f ? point.direction : -point.direction));
}

Engine::Routine DeathPathFollower::MoveForward(VehicleRef vehicle) {
    auto* bike = vehicle.Get();
    if (!bike) co_return;
    const bool f = bike->MoveInForwardDir();
    // Position, direction and speed are read once, before any wait, so the loop never touches the
    // bike again and does not depend on it still existing.
    const Engine::Vector3 q = bike->transform()->Position();
    UpdatePos(q, 0.0f, f);
    // Used as a distance: a speed of 10 puts the target 20 units along the road.
    const float v = 2.0f * bike->velocity().Magnitude();
    float timer = 1.0f;
    while (true) {
        UpdatePos(q, v, f);
        timer -= Engine::Time::DeltaTime();
        if (timer <= 0.0f) break;
        co_await Engine::NextFrame{};
    }
}

Engine::Routine DeathPathFollower::StayAtPlace(VehicleRef vehicle) {
    if (auto* bike = vehicle.Get()) PlaceBehind(*bike->transform(), *bike->transform());
    co_return;
}

Engine::Routine DeathPathFollower::FollowBike(VehicleRef vehicle) {
    // From here on Update follows this vehicle.
    _playerVehicle = vehicle;
    if (auto* bike = vehicle.Get()) PlaceBehind(*PelvisOf(*bike), *bike->transform());
    co_return;
}

void DeathPathFollower::Update() {
    // Only the position changes; the rotation set by PlaceBehind is kept.
    if (auto* bike = _playerVehicle.Get()) transform()->SetPosition(PelvisOf(*bike)->Position());
}

// Behind and above the anchor, looking at the bike.
void DeathPathFollower::PlaceBehind(Engine::Transform& anchor, Engine::Transform& bike) {
    // The offset is in the anchor's local axes, so it tilts with the anchor: the default values
    // give the local point (0, 3, -3).
    const Engine::Vector3 position = anchor.TransformPoint({0.0f, height, -distance});
    transform()->SetPositionAndRotation(
        position, Engine::Quaternion::LookRotation(bike.Position() + _rotDelta - position, bike.Up()));
}

// PENDING(Rider): the rider's pelvis bone; the bike's own node until the rider exists.
Engine::Transform* DeathPathFollower::PelvisOf(Vehicles::ISplinePlayerVehicle& vehicle) { return vehicle.transform(); }

}  // namespace Game::Scripts::Cameras
