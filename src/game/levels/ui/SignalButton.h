#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Game::Scripts::Levels {

class LevelController;

// The horn: sounds while held; released on pointer up, on focus loss and when disabled.
class SignalButton : public Engine::Behaviour, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    bool IsPressed() const { return _isPressed; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

    void Start() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

private:
    void Press();
    void Release();
    void Signal(bool active);

    bool _isPressed = false;
    Engine::Ref<LevelController> m_levelController;
};

}  // namespace Game::Scripts::Levels
