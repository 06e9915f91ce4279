#pragma once
#include "engine/core/Behaviour.h"
#include "engine/events/Event.h"
#include "engine/math/Vector3.h"

namespace Game::Scripts::Common {

// Each frame, the finger-0 touch delta (raw pixels) or the primary-button mouse drag (120 units per screen
// width), minus the "Horizontal" and "Vertical" axes, scaled per axis; raised when not zero. No mouse drag
// while a UI element is selected, and none while the screen has no width.
class SimpleDragInputSender : public Engine::Behaviour {
public:
    Engine::Event<Engine::Vector3> m_dragDelta;      // editor
    Engine::Vector3 m_inputScale{1.0f, 1.0f, 1.0f};  // editor

    void Start() override;
    void Update() override;

private:
    Engine::Vector3 m_lastMousePos;
};

}  // namespace Game::Scripts::Common
