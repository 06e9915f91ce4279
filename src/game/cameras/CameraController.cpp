/*
 * Keeps one camera behaviour active and routes targets to it. A target comes either from a
 * switcher, which is remembered and offers several points, or directly from a plain transform,
 * which is passed on without being stored here.
 */
#include "game/cameras/CameraController.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/cameras/CameraBehaviour.h"
#include "game/cameras/CameraTargetSwitcher.h"

namespace Game::Scripts::Cameras {

void CameraController::Awake() {
    if (m_defaultBehaviour) SetCameraBehaviour(m_defaultBehaviour.Get());
}

void CameraController::SetCameraBehaviour(CameraBehaviour* behaviour) {
    if (!behaviour) throw std::invalid_argument("behaviour");
    if (m_activeBehaviour.Get() == behaviour) return;
    // The old behaviour is switched off before the new one is switched on, so the two never drive
    // the camera together.
    if (auto* previous = m_activeBehaviour.Get()) previous->SetEnabled(false);
    m_activeBehaviour = behaviour;
    behaviour->SetEnabled(true);
    // Without a switcher the new behaviour keeps whatever target it already had.
    if (auto* switcher = m_targetSwitcher.Get()) behaviour->SetTarget(switcher->currentPoint());
}

void CameraController::SetTarget(Engine::Transform* target) {
    if (!target) return;
    if (auto* switcher = target->GetComponent<CameraTargetSwitcher>()) {
        SetCameraTargetSwitcher(switcher);
        return;
    }
    if (auto* active = m_activeBehaviour.Get()) active->SetTarget(target);
}

void CameraController::SetCameraTargetSwitcher(CameraTargetSwitcher* switcher) {
    // Stored even with no active behaviour, so that one chosen later still receives the current
    // point.
    m_targetSwitcher = switcher;
    auto* active = m_activeBehaviour.Get();
    if (active && switcher) active->SetTarget(switcher->currentPoint());
}

void CameraController::SwitchCamera(int32_t amount) {
    auto* active = m_activeBehaviour.Get();
    if (!active) return;
    auto* switcher = m_targetSwitcher.Get();
    active->SetTarget(switcher ? switcher->Move(amount) : nullptr);
}

}  // namespace Game::Scripts::Cameras
