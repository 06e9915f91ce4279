/*
 * Couples a toggle to one language: Awake sets its starting state, and OnValueChanged passes a
 * later switch-on to Languages.
 */
#include "tavro/core/localization/LangToggle.h"

#include "engine/core/GameObject.h"

namespace Tavro::Localization {

void LangToggle::Awake() {
    toggle = GetComponent<Engine::Toggle>();
    if (!toggle) toggle = gameObject()->AddComponent<Engine::Toggle>();
    // The early return also leaves the handler unattached.
    if (!Languages::IsAvailable(lang)) {
        gameObject()->SetActive(false);
        return;
    }
    // Comes before the handler is attached, so that showing the current language does not set it
    // again.
    if (Languages::GetLanguage() == lang) toggle->SetIsOn(true);
    toggle->onValueChanged() += Engine::Action<bool>::Bind(this, &LangToggle::OnValueChanged);
}

void LangToggle::OnValueChanged(bool enabled) {
    if (enabled) Languages::SetLanguage(lang);
}

}  // namespace Tavro::Localization
