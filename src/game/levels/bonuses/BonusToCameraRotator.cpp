/*
 * Caches the level camera's transform at start and turns the object about the vertical axis each
 * frame; without a camera it leaves the rotation alone.
 */
#include "game/levels/bonuses/BonusToCameraRotator.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/cameras/CameraController.h"
#include "game/levels/LevelController.h"

namespace Game::Scripts::Levels {

void BonusToCameraRotator::Start() {
    LevelController* level = LevelController::Instance();
    Cameras::CameraController* camera = level ? level->cameraController() : nullptr;
    if (camera) _cameraTransform = camera->transform();
}

void BonusToCameraRotator::Update() {
    Engine::Transform* camera = _cameraTransform.Get();
    if (!camera) return;
    Engine::Vector3 position = transform()->Position();
    Engine::Vector3 target = camera->Position();
    // Levelling the target to the object's own height keeps a higher or lower camera from tilting
    // the direction.
    target.y = position.y;
    float yaw = Engine::Quaternion::LookRotation(target - position).EulerAngles().y;
    // With the default offset a yaw of 90 becomes -90, so the model's forward axis points away
    // from the camera.
    transform()->SetEulerAngles({0.0f, yaw + _yOffset, 0.0f});
}

}  // namespace Game::Scripts::Levels
