#include "game/traffic/TrafficVehicle.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/Wheel.h"

namespace Game::Scripts::Traffic {

// PENDING(Traffic): bodies follow.
Engine::Vector3 TrafficVehicle::velocity() const { return m_rigidbody ? m_rigidbody->Velocity() : Engine::Vector3(); }

void TrafficVehicle::UpdatePhysics(float) {}

void TrafficVehicle::SetGas(float value) { Vehicle::SetGas(value); }

void TrafficVehicle::SetBrake(float value) { Vehicle::SetBrake(value); }

void TrafficVehicle::SetTurn(float value) { Vehicle::SetTurn(value); }

void TrafficVehicle::EnableFrontCloseLights() { Vehicle::EnableFrontCloseLights(); }

void TrafficVehicle::DisableFrontCloseLights() { Vehicle::DisableFrontCloseLights(); }

void TrafficVehicle::InitializeOnPath(const RoadLane& lane, float pathDistance, const Engine::Vector3&,
                                      const Engine::Quaternion&, bool isReversed) {
    m_currentLane = lane;
    m_pathDistance = pathDistance;
    m_directionMultiplier = isReversed ? -1.0f : 1.0f;
}

void TrafficVehicle::SetLane(const RoadLane& lane) {
    m_currentLane = lane;
    m_centerOffset = lane.offsetFromCenter;
}

void TrafficVehicle::SetSpeed(float speed) { m_speed = speed; }

void TrafficVehicle::ChangeLine(const RoadLane&) {}

void TrafficVehicle::Blink(int32_t) {}

void TrafficVehicle::StopBlinking() {}

Vehicles::Wheel* TrafficVehicle::GetWheel(int32_t index) const {
    if (index < 0 || index >= wheelCount()) return nullptr;
    return m_wheels[static_cast<size_t>(index)].Get();
}

void TrafficVehicle::SamplePath() {}

void TrafficVehicle::UpdateAdditionalRotation(float) {}

float TrafficVehicle::brakeForce() const { return 1.0f; }

bool TrafficVehicle::isChangingLines() const { return false; }

void TrafficVehicle::Update() {}

void TrafficVehicle::OnDisable() { Vehicle::OnDisable(); }

Engine::Routine TrafficVehicle::BlinkRoutine(int32_t) { co_return; }

void TrafficVehicle::StopBlinkingRoutine() {}

}  // namespace Game::Scripts::Traffic
