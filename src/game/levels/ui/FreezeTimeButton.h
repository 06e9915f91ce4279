#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Game::Scripts::Levels {

// Sets the time-scale controller's freeze switch; does nothing in an online room.
class FreezeTimeButton : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    // Editor fields.
    bool m_freeze = false;

    void OnClick();

    void OnPointerClick(Engine::PointerEventData& eventData) override;
};

}  // namespace Game::Scripts::Levels
