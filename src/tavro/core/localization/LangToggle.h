#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"
#include "tavro/core/localization/Languages.h"

namespace Tavro::Localization {

// Switches to lang when its toggle is turned on. When created it deactivates its object if the project does
// not offer lang, and otherwise turns its toggle on when lang is the current language. Needs a toggle (one is
// added when the object has none). One per object.
class LangToggle : public Engine::Behaviour {
public:
    void Awake() override;
    // Turning off does nothing.
    void OnValueChanged(bool enabled);

    Languages::Language lang = Languages::Language::None;

private:
    Engine::Ref<Engine::Toggle> toggle;
};

}  // namespace Tavro::Localization
