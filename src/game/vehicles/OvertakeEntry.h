#pragma once
#include "engine/core/Ref.h"

namespace Game::Scripts::Vehicles {

class IPhysicsVehicle;

// One vehicle inside the bike's overtake trigger, as it was when it entered.
struct OvertakeEntry {
    Engine::Ref<IPhysicsVehicle> m_vehicle;  // null once the car is destroyed
    float m_timestamp = 0.0f;  // game time, seconds
    float m_selfSpeed = 0.0f;
    float m_speed = 0.0f;
    float m_dot = 0.0f;  // of the two normalized velocities

    IPhysicsVehicle* Vehicle() const { return m_vehicle.Get(); }
    float Timestamp() const { return m_timestamp; }
    float SelfSpeed() const { return m_selfSpeed; }
    float Speed() const { return m_speed; }
    float Dot() const { return m_dot; }
    bool IsValid() const { return m_vehicle && m_timestamp > 0.0f; }
};

}  // namespace Game::Scripts::Vehicles
