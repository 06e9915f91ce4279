#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Transform;
}

namespace Game::Scripts::Cameras {

class CameraBehaviour;
class CameraTargetSwitcher;

// The level's race camera: switches between behaviours and hands the active one its target.
class CameraController : public Engine::Behaviour {
public:
    // Editor field.
    Engine::Ref<CameraBehaviour> m_defaultBehaviour;

    CameraBehaviour* activeBehaviour() const { return m_activeBehaviour.Get(); }
    CameraTargetSwitcher* targetSwitcher() const { return m_targetSwitcher.Get(); }

    // Throws std::invalid_argument ("behaviour") for none; the active one again changes nothing.
    void SetCameraBehaviour(CameraBehaviour* behaviour);
    // A transform carrying a CameraTargetSwitcher becomes the switcher; any other becomes the target.
    void SetTarget(Engine::Transform* target);
    void SetCameraTargetSwitcher(CameraTargetSwitcher* switcher);
    // Moves the switcher's point by amount and aims the active behaviour at it.
    void SwitchCamera(int32_t amount);

    void Awake() override;

private:
    Engine::Ref<CameraBehaviour> m_activeBehaviour;
    Engine::Ref<CameraTargetSwitcher> m_targetSwitcher;
};

}  // namespace Game::Scripts::Cameras
