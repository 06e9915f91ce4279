#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Tavro {

// Base of the components that act on their button's click. When created it takes the button (adding one
// when the object has none, as the button is required), lets the object's animator run in real time so it
// animates while the game is paused, and re-centres the pivot when center_pivot. A subclass that overrides
// Awake calls this class's version first.
class ButtonClickHandler : public Engine::Behaviour {
public:
    void Awake() override;
    virtual void OnButtonClick() = 0;

    bool center_pivot = true;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::RectTransform> rectTransform;
};

}  // namespace Tavro
