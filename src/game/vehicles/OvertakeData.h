#pragma once
#include "engine/math/Vector2.h"

namespace Game::Scripts::Vehicles {

class IVehicle;
class IPhysicsVehicle;

// One finished pass: the player's bike (initiator) went past another vehicle (affected). Each pair is
// (at entry, at exit).
struct OvertakeData {
    IVehicle* m_overtakerVehicle = nullptr;
    IPhysicsVehicle* m_overtakenVehicle = nullptr;
    Engine::Vector2 m_overtakerSpeeds;
    Engine::Vector2 m_overtakenSpeeds;
    Engine::Vector2 m_timestamps;  // game time, seconds
    Engine::Vector2 m_dots;        // of the two normalized velocities

    IVehicle* InitiatorVehicle() const { return m_overtakerVehicle; }
    IPhysicsVehicle* AffectedVehicle() const { return m_overtakenVehicle; }
    float InitiatorInitialSpeed() const { return m_overtakerSpeeds.x; }
    float InitiatorFinalSpeed() const { return m_overtakerSpeeds.y; }
    float AffectedInitialSpeed() const { return m_overtakenSpeeds.x; }
    float AffectedFinalSpeed() const { return m_overtakenSpeeds.y; }
    float StartTimestamp() const { return m_timestamps.x; }
    float EndTimestamp() const { return m_timestamps.y; }
    float DeltaTime() const { return m_timestamps.y - m_timestamps.x; }
    float InitialDot() const { return m_dots.x; }
    float FinalDot() const { return m_dots.y; }
    float AverageDot() const { return (m_dots.x + m_dots.y) / 2.0f; }
};

}  // namespace Game::Scripts::Vehicles
