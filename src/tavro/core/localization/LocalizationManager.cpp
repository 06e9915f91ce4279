#include "tavro/core/localization/LocalizationManager.h"

#include "tavro/core/localization/LocalizationStorage.h"

namespace Tavro {

namespace {

struct State {
    std::unique_ptr<Localization::LocalizationStorage> storage;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void LocalizationManager::AddOnLanguageLoaded(Engine::Action<Language> listener) {
    Localization::LocalizationStorage::OnLanguageLoaded() += std::move(listener);
}

void LocalizationManager::RemoveOnLanguageLoaded(const Engine::Action<Language>& listener) {
    Localization::LocalizationStorage::OnLanguageLoaded() -= listener;
}

void LocalizationManager::Initialize(std::unique_ptr<Localization::LocalizationStorage> storage_handler,
                                     Language target) {
    state().storage = std::move(storage_handler);
    if (!state().storage) return;
    if (target == Language::None)
        state().storage->InitLanguage();
    else
        state().storage->InitLanguage(target);
}

void LocalizationManager::SetLanguage(Language lang) {
    if (state().storage) state().storage->InitLanguage(lang);
}

Languages::Language LocalizationManager::GetLanguage() {
    return state().storage ? state().storage->GetLoadedLang() : Languages::DetectLanguage(false);
}

Localization::LocalizationStorage* LocalizationManager::storage() { return state().storage.get(); }

// PENDING(LocalizationText): text tables, sounds and the text loading.
Localization::LocalizationText* LocalizationManager::localization_text() { return nullptr; }

Languages::Language LocalizationManager::loaded_text_lang() { return Language::None; }

std::string LocalizationManager::GetString(std::string_view, std::string_view defValue) {
    return defValue.empty() ? std::string("####") : std::string(defValue);
}

std::string LocalizationManager::GetString(std::string_view key) { return GetString(key, "####"); }

void LocalizationManager::AddSound(Engine::AudioClip*, bool) {}

Engine::AudioClip* LocalizationManager::GetSound(std::string_view) { return nullptr; }

std::string_view LocalizationManager::FileExtension(TextFormat) { return ""; }

void LocalizationManager::InitLanguageText(Language) {}

void LocalizationManager::ResetForTests() {
    state().storage.reset();
    Localization::LocalizationStorage::OnLanguageLoaded().Clear();
}

}  // namespace Tavro
