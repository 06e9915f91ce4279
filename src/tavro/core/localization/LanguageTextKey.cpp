/*
 * Keeps a text element showing the string for text_key: enabling fills it at once and subscribes
 * Refresh to language loads, and disabling ends the subscription with the same object and method.
 */
#include "tavro/core/localization/LanguageTextKey.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "tavro/core/localization/LocalizationManager.h"

namespace Tavro::Localization {

void LanguageTextKey::Awake() {
    text = GetComponent<Engine::Text>();
    if (!text) text = gameObject()->AddComponent<Engine::Text>();
}

void LanguageTextKey::OnEnable() {
    Refresh(Languages::Language::None);
    LocalizationManager::AddOnLanguageLoaded(Engine::Action<Languages::Language>::Bind(this, &LanguageTextKey::Refresh));
}

void LanguageTextKey::OnDisable() {
    LocalizationManager::RemoveOnLanguageLoaded(
        Engine::Action<Languages::Language>::Bind(this, &LanguageTextKey::Refresh));
}

void LanguageTextKey::Refresh(Languages::Language) {
    ENGINE_ASSERT(text, "the text element is taken when the component is created");
    if (!text) return;
    // Taken before SetText overwrites the element; once it is non-empty it stays the default for
    // later languages.
    if (defaultValue.empty()) defaultValue = text->GetText();
    text->SetText(LocalizationManager::GetString(text_key, defaultValue));
}

}  // namespace Tavro::Localization
