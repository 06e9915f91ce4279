/*
 * Holds the camera and target of a camera behaviour; the setters are virtual so that derived
 * behaviours can react to changes.
 */
#include "game/cameras/CameraBehaviour.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Game::Scripts::Cameras {

void CameraBehaviour::SetCamera(Engine::Camera* camera) { m_camera = camera; }
void CameraBehaviour::SetTarget(Engine::Transform* target) { m_target = target; }

}  // namespace Game::Scripts::Cameras
