#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Transform;
}

namespace Game::Scripts::Levels {

// Turns a pick-up model about the vertical axis to face the level's camera.
class BonusToCameraRotator : public Engine::Behaviour {
public:
    float _yOffset = -180.0f;  // degrees; editor field

    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::Transform> _cameraTransform;  // the level's camera controller
};

}  // namespace Game::Scripts::Levels
