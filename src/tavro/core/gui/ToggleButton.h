#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace Tavro {

// Base of the components that act on their toggle's changes. When created it takes the toggle (adding one
// when the object has none, as the toggle is required), lets the object's animator run in real time so it
// animates while the game is paused, and re-centres the pivot when center_pivot. A subclass that overrides
// Awake calls this class's version first.
class ToggleButton : public Engine::Behaviour {
public:
    void Awake() override;
    virtual void OnValueChanged(bool value) = 0;

    // Sets the toggle; its listeners hear the change.
    void SetToggle(bool value);

    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::RectTransform> rectTransform;
    bool center_pivot = true;  // obsolete: "Is not recomended to use"
};

}  // namespace Tavro
