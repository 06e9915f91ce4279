#include "tavro/core/localization/LocalizationStorage.h"

#include "tavro/core/localization/LocalizationManager.h"

namespace Tavro::Localization {

SafeEvent<Engine::Action<Languages::Language>>& LocalizationStorage::OnLanguageLoaded() {
    static SafeEvent<Engine::Action<Language>> event;
    return event;
}

Languages::Language LocalizationStorage::GetLoadedLang() const {
    return loaded_lang == Language::None ? Languages::DetectLanguage(false) : loaded_lang;
}

bool LocalizationStorage::IsLanguageReady() const { return loaded_lang != Language::None; }

bool LocalizationStorage::TryGetSoundLang(std::string_view, Engine::AudioClip*& clip) const {
    // PENDING(LocalizationStorage): the sound tables.
    clip = nullptr;
    return false;
}

bool LocalizationStorage::TryGetSoundNonLang(std::string_view, Engine::AudioClip*& clip) const {
    clip = nullptr;
    return true;
}

void LocalizationStorage::AddSound(Engine::AudioClip*, SoundMap&) {}

void LocalizationStorage::SetReadyLanguage(Language lang, bool save) {
    loaded_lang = lang;
    if (lang == Language::None) return;
    LocalizationManager::InitLanguageText(lang);
    if (save) Languages::SaveSetting(lang);
    if (OnLanguageLoaded()) OnLanguageLoaded().Invoke(lang);
}

}  // namespace Tavro::Localization
