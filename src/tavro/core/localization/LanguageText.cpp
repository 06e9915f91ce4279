/*
 * Keeps a text element filled with the localized string for alias. Awake finds or adds the
 * element; Refresh looks the string up on enabling and after each reported language load, until
 * OnDisable unsubscribes.
 */
#include "tavro/core/localization/LanguageText.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "tavro/core/Enums.h"
#include "tavro/core/localization/LocalizationManager.h"

namespace Tavro::Localization {

void LanguageText::Awake() {
    text = GetComponent<Engine::Text>();
    if (!text) text = gameObject()->AddComponent<Engine::Text>();
}

void LanguageText::OnEnable() {
    // Refresh ignores its argument, so None will do. The call catches up with any language loaded
    // while the component was disabled.
    Refresh(Languages::Language::None);
    LocalizationManager::AddOnLanguageLoaded(Engine::Action<Languages::Language>::Bind(this, &LanguageText::Refresh));
}

void LanguageText::OnDisable() {
    LocalizationManager::RemoveOnLanguageLoaded(Engine::Action<Languages::Language>::Bind(this, &LanguageText::Refresh));
}

void LanguageText::Refresh(Languages::Language) {
    ENGINE_ASSERT(text, "the text element is taken when the component is created");
    if (text) text->SetText(LocalizationManager::GetString(Enums::ToString(alias)));
}

}  // namespace Tavro::Localization
