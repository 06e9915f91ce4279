/*
 * Turns one frame of finger or mouse movement into a drag vector and raises it through
 * m_dragDelta. A touch with finger id 0 takes precedence over the mouse; without one,
 * m_lastMousePos carries the pointer position between frames so that the mouse branch can take
 * differences. The axes are subtracted in both branches, so a held axis raises the event even with
 * no pointer down.
 */
#include "game/common/SimpleDragInputSender.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/boot/TouchesCache.h"

namespace Game::Scripts::Common {

void SimpleDragInputSender::Start() { m_lastMousePos = Engine::Input::MousePosition(); }

void SimpleDragInputSender::Update() {
    const Engine::Vector2 axes{Engine::Input::GetAxis("Horizontal"), Engine::Input::GetAxis("Vertical")};
    Engine::Vector2 delta;
    float z = 0.0f;
    Engine::Touch touch;
    if (Marwendi::TouchesCache::HasInstance() && Marwendi::TouchesCache::Instance()->GetTouchByFingerId(0, touch)) {
        delta = touch.deltaPosition - axes;
    } else {
        delta = -axes;
        // The press frame only stores the starting point; otherwise the first delta would jump
        // from where the previous drag ended.
        if (Engine::Input::GetMouseButtonDown(0)) {
            m_lastMousePos = Engine::Input::MousePosition();
        } else if (Engine::Input::GetMouseButton(0)) {
            Engine::EventSystem* events = Engine::EventSystem::current();
            if (events && !events->currentSelectedGameObject()) {
                const Engine::Vector3 p = Engine::Input::MousePosition();
                const int32_t width = Engine::Screen::Width();
                // A minimised window has no width: the drag is followed but not sent.
                if (width <= 0) {
                    m_lastMousePos = p;
                    return;
                }
                // At a width of 1920 the factor is 0.0625, so a move of 192 pixels gives 12 units.
                const float f = 120.0f / static_cast<float>(width);
                delta = Engine::Vector2{p.x - m_lastMousePos.x, p.y - m_lastMousePos.y} * f - axes;
                z = (p.z - m_lastMousePos.z) * f;
                m_lastMousePos = p;
            }
        }
    }
    const Engine::Vector3 result{delta.x * m_inputScale.x, delta.y * m_inputScale.y, z * m_inputScale.z};
    if (result.x != 0.0f || result.y != 0.0f || result.z != 0.0f) m_dragDelta.Raise(result);
}

}  // namespace Game::Scripts::Common
