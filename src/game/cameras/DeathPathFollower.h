#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "game/vehicles/ISplinePlayerVehicle.h"

namespace Engine {
class BezierPath;
class VertexPath;
}  // namespace Engine

namespace Game::Scripts::Cameras {

class FollowerCameraPoint;
class SmoothFollowScript;

// The crash camera's target: jumps ahead along the road, stays behind the crash site, or rides with the rider.
class DeathPathFollower : public Engine::Behaviour {
public:
    enum class DeathLogic : int32_t { MoveForward = 0, StayAtPlace = 1, FollowBike = 2 };

    // Before the follow camera reads it.
    static constexpr int kExecutionOrder = 50;

    // Editor fields.
    DeathLogic _logic = DeathLogic::MoveForward;
    Engine::VertexPath* m_path = nullptr;  // the level's road path
    const Engine::BezierPath* _bezierPath = nullptr;  // editor reference
    Engine::Ref<SmoothFollowScript> _smoothFollowScript;
    Engine::Ref<FollowerCameraPoint> _followerCameraPoint;
    float distance = 3.0f;
    float height = 3.0f;
    Engine::Vector3 _rotDelta;  // aim offset
    float dist = 0.0f;          // nothing reads it

    void StartFollow(Vehicles::ISplinePlayerVehicle* vehicle);
    // At the road point v ahead of (f) or behind (!f) the one closest to position, facing that way.
    void UpdatePos(const Engine::Vector3& position, float v, bool f);

    void Update() override;

private:
    Engine::Routine MoveForward(Engine::Ref<Vehicles::ISplinePlayerVehicle> vehicle);
    Engine::Routine StayAtPlace(Engine::Ref<Vehicles::ISplinePlayerVehicle> vehicle);
    Engine::Routine FollowBike(Engine::Ref<Vehicles::ISplinePlayerVehicle> vehicle);
    void PlaceBehind(Engine::Transform& anchor, Engine::Transform& bike);
    static Engine::Transform* PelvisOf(Vehicles::ISplinePlayerVehicle& vehicle);

    Engine::RoutineHandle _iEMove;
    Engine::Ref<Vehicles::ISplinePlayerVehicle> _playerVehicle;
};

}  // namespace Game::Scripts::Cameras
