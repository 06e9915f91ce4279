#include "game/traffic/BotController.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/spline/VertexPath.h"
#include "game/traffic/TrafficVehicle.h"
#include "quilo/raycasting/Caster.h"

namespace Game::Scripts::Traffic {

// PENDING(Traffic): the driver's bodies follow.
float DriveDemand(const DriveSituation&) { return 0.0f; }

float SmoothingFraction(float, float) { return 1.0f; }

void BotController::Awake() {}

void BotController::SetPath(Engine::VertexPath*, RoadLayout* layout) { m_layout = layout; }

void BotController::SetState(bool state) { OnSetState.Raise(this, state); }

void BotController::InitializeOnPath(const RoadLane&, float, const Engine::Vector3&, const Engine::Quaternion&, bool) {}

void BotController::InitializeRandomSpeed(float) {}

void BotController::SetSpeed(float speed) { m_expectedSpeed = speed; }

void BotController::ForwardCast() {}

void BotController::Simulate(float) {}

void BotController::TryChangeLane() {}

bool BotController::TryChangeLane(Quilo::Raycasting::Caster*, const RoadLane&) { return false; }

void BotController::ChangeLane() {}

float BotController::GetCalculateRoadOffset() const { return 0.0f; }

float BotController::GetClothestDistanceToPath() const { return 0.0f; }

bool BotController::IsTransformOnRightSide(const Engine::PathPoint&, const Engine::Transform*) { return false; }

void BotController::DebugDisableCollider(bool disable) { m_debugDisableCollider = disable; }

Engine::Vector3 BotController::extents() const { return {}; }

Engine::Vector3 BotController::extentsOffset() const { return {}; }

bool BotController::IsOwnCollider(const Engine::Collider*) const { return false; }

void BotController::SetHeadAndTailLights(bool) {}

bool BotController::ReduceTrafficLights() const { return false; }

}  // namespace Game::Scripts::Traffic
