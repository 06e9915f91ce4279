#include "game/cameras/FollowerCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/cameras/FollowerCameraPoint.h"
#include "game/vehicles/IVehicle.h"

namespace Game::Scripts::Cameras {

void FollowerCamera::SetCamera(Engine::Camera* camera) { CameraBehaviour::SetCamera(camera); }
void FollowerCamera::SetTarget(Engine::Transform* target, bool /*animate*/) { CameraBehaviour::SetTarget(target); }
Vehicles::IVehicle* FollowerCamera::vehicle() const { return m_vehicleObject ? m_vehicle : nullptr; }
void FollowerCamera::OnEnable() {}
void FollowerCamera::OnDisable() {}
void FollowerCamera::LateUpdate() {}

}  // namespace Game::Scripts::Cameras
