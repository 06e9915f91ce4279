#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/events/Event.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Game::Scripts::UI {

// Reports how far the finger that pressed the element has moved since it went down (start minus current, so
// a drag to the right reads negative x), or its movement each frame. Mouse pointers are ignored.
class UIDragSender : public Engine::Behaviour, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    bool m_sendDelta = false;                    // editor: each frame's movement instead of the offset
    bool m_alwaysSend = false;                   // editor: report every frame, changed or not
    bool m_swapAxis = false;                     // editor: exchange x and y after scaling
    Engine::Vector2 m_scale{1.0f, 1.0f};         // editor
    Engine::Event<Engine::Vector2> m_valueChanged;  // editor

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void Update() override;

private:
    Engine::Vector2 m_startMousePos;
    Engine::Vector2 m_lastDelta;
    int32_t m_fingerId = -1;  // -1: none followed
};

}  // namespace Game::Scripts::UI
