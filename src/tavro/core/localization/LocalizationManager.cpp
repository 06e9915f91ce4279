/*
 * Passes language changes to the installed storage and serves strings from a text table that is
 * loaded separately. The storage, the table and the language last asked for live in one shared
 * State. Initialize must come first; the storage then calls InitLanguageText, which starts a
 * LoadableLangText task, and OnTextLoaded installs its table or tries the main language. Until a
 * storage or table is there, lookups return defaults or null instead of failing.
 */
#include "tavro/core/localization/LocalizationManager.h"

#include "engine/audio/AudioClip.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/localization/LoadableLangText.h"
#include "tavro/core/localization/LocalizationStorage.h"
#include "tavro/core/localization/LocalizationText.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

namespace {

struct State {
    std::unique_ptr<Localization::LocalizationStorage> storage;
    std::shared_ptr<Localization::LocalizationText> localization_text;
    // The language whose table was asked for last; results of earlier requests are dropped.
    Languages::Language requested_text_lang = Languages::Language::None;
};

// The function-local static is built on first use, so callers do not depend on the order in which
// other statics are initialized.
State& state() {
    static State s;
    return s;
}

TextFormat Format() { return TavroSettings::settings().locale_text_format; }

// Declared ahead because OnTextLoaded and RequestText call each other for the fallback.
void RequestText(Languages::Language lang, Languages::Language requested);

// lang is the table that was tried and requested the language originally wanted; they differ only
// for a fallback. If Spanish is wanted but has no table and English is the main language, the
// second attempt runs with lang English and requested Spanish, and its table is still accepted as
// current.
void OnTextLoaded(std::shared_ptr<Localization::LocalizationText> table, bool successfully, Languages::Language lang,
                  Languages::Language requested) {
    auto& s = state();
    const bool current = requested == s.requested_text_lang;
    if (successfully && table) {
        if (!current) {
            TavroDebugExtensions::Log(TavroDebug::Localization, "Text file for " + Languages::NameOf(lang) +
                                                                    " arrived after " +
                                                                    Languages::NameOf(s.requested_text_lang) +
                                                                    " was chosen; it is not used");
            return;
        }
        // Records the table's real language, which after a fallback is the main one, so a later
        // request for the missing language tries its file again.
        table->loaded_lang = lang;
        s.localization_text = std::move(table);
        return;
    }
    const Languages::Language main = Languages::GetMainLanguage();
    // The comparison with main ends the chain: when the main table fails too, no further request
    // is made and the previous table stays. An outdated failure starts no fallback.
    if (current && lang != main) RequestText(main, requested);
    TavroDebugExtensions::Warning(TavroDebug::Localization, "Text file for " + Languages::NameOf(lang) + " not found !");
}

void RequestText(Languages::Language lang, Languages::Language requested) {
    auto& s = state();
    // Must be set before the early return below. With English loaded and Spanish still on its way,
    // going back to English needs no load, but it must mark the Spanish result as outdated.
    s.requested_text_lang = requested;
    if (s.localization_text && s.localization_text->loaded_lang == lang) return;
    auto task = std::make_shared<Localization::LoadableLangText>(
        TavroSettings::settings().localized_text_path, Format(),
        [requested](std::shared_ptr<Localization::LocalizationText> table, bool successfully, Languages::Language loaded) {
            OnTextLoaded(std::move(table), successfully, loaded, requested);
        },
        lang);
    task->LoadOnZeroScene();
}

}  // namespace

// The listener list is reached without a storage instance, so components may subscribe before
// Initialize.
void LocalizationManager::AddOnLanguageLoaded(Engine::Action<Language> listener) {
    Localization::LocalizationStorage::OnLanguageLoaded() += std::move(listener);
}

void LocalizationManager::RemoveOnLanguageLoaded(const Engine::Action<Language>& listener) {
    Localization::LocalizationStorage::OnLanguageLoaded() -= listener;
}

void LocalizationManager::Initialize(std::unique_ptr<Localization::LocalizationStorage> storage_handler,
                                     Language target) {
    state().storage = std::move(storage_handler);
    // A null handler drops the former storage and leaves the manager without one, as before
    // Initialize.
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
    // Without a storage this is a detection only, and it may name a language the project does not
    // offer.
    return state().storage ? state().storage->GetLoadedLang() : Languages::DetectLanguage(false);
}

Localization::LocalizationStorage* LocalizationManager::storage() { return state().storage.get(); }

Localization::LocalizationText* LocalizationManager::localization_text() { return state().localization_text.get(); }

Languages::Language LocalizationManager::loaded_text_lang() {
    return state().localization_text ? state().localization_text->loaded_lang : Language::None;
}

std::string LocalizationManager::GetString(std::string_view key, std::string_view defValue) {
    // While another language is loading, the former table is still here and keeps answering, so
    // texts do not go blank during a switch.
    if (const auto& table = state().localization_text) return table->Get(key, defValue);
    // A project with format none has no tables to wait for, so the default is its normal answer
    // and no error is logged.
    if (Format() != TextFormat::none)
        TavroDebugExtensions::Error(TavroDebug::Localization,
                                    "You try to get the string [" + std::string(key) + "] early. " + earlyTryMessage);
    return std::string(defValue);
}

std::string LocalizationManager::GetString(std::string_view key) {
    return GetString(key, Localization::LocalizationText::empty);
}

void LocalizationManager::AddSound(Engine::AudioClip* clip, bool multilanguage) {
    if (!clip) {
        TavroDebugExtensions::Error(TavroDebug::Localization, "You try to add the NULL AudioClip");
        return;
    }
    auto* storage = state().storage.get();
    if (!storage) {
        TavroDebugExtensions::Error(TavroDebug::Localization,
                                    "You try to add the AudioClip [" + clip->Name() + "] early. " + earlyTryMessage);
        return;
    }
    storage->AddSound(clip, multilanguage ? storage->language_sounds : storage->nonlanguage_sounds);
}

Engine::AudioClip* LocalizationManager::GetSound(std::string_view name) {
    auto* storage = state().storage.get();
    if (!storage) {
        TavroDebugExtensions::Error(TavroDebug::Localization,
                                    "You try to get the AudioClip [" + std::string(name) + "] early. " +
                                        earlyTryMessage);
        return nullptr;
    }
    Engine::AudioClip* clip = nullptr;
    // The current language's sounds are searched first, so a localized clip wins over a
    // language-independent one of the same name.
    if (storage->TryGetSoundLang(name, clip) || storage->TryGetSoundNonLang(name, clip)) return clip;
    TavroDebugExtensions::Error(TavroDebug::Localization, "Sound [" + std::string(name) + "] not found!");
    // Callers must be ready for null, both here and when no storage is installed.
    return nullptr;
}

std::string_view LocalizationManager::FileExtension(TextFormat format) { return Tavro::FileExtension(format); }

void LocalizationManager::InitLanguageText(Language lang) {
    // LoadableLangText refuses this format with an error, so no task is made for it.
    if (Format() == TextFormat::none) return;
    RequestText(lang, lang);
}

void LocalizationManager::ResetForTests() {
    // Destroys the storage and the table, and sets the requested language back to None, so a table
    // still on its way for a real language is dropped when it arrives. The listeners are kept
    // outside State and need their own clearing.
    state() = State{};
    Localization::LocalizationStorage::OnLanguageLoaded().Clear();
}

}  // namespace Tavro
