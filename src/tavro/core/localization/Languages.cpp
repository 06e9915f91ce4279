/*
 * Answers which languages are offered, which one is current and which one the device uses. It
 * keeps no state: the offered lists come from TavroSettings, the saved choice from the
 * preferences, and the current language and its change listeners from LocalizationManager.
 * Detection tries the saved choice first, then the device's language, then a substitute for it,
 * and last the main language.
 */
#include "tavro/core/localization/Languages.h"

#include <algorithm>

#include "engine/core/Platform.h"
#include "engine/io/Prefs.h"
#include "tavro/core/Enums.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/Utils.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

using Language = Languages::Language;
using Tavro::Utility::TavroDebug;
using Tavro::Utility::TavroDebugExtensions;

namespace {

// The device languages that GetOverrideLanguage replaces with Russian.
bool RussianSpeaking(Language lang) {
    return lang == Language::Belarusian || lang == Language::Latvian || lang == Language::Lithuanian ||
           lang == Language::Ukrainian;
}

}  // namespace

void Languages::AddOnLangChange(Engine::Action<Language> listener) {
    Tavro::LocalizationManager::AddOnLanguageLoaded(std::move(listener));
}

void Languages::RemoveOnLangChange(const Engine::Action<Language>& listener) {
    Tavro::LocalizationManager::RemoveOnLanguageLoaded(listener);
}

const std::vector<Language>& Languages::available_languages() {
    return Tavro::TavroSettings::settings().available_languages;
}

bool Languages::IsAvailable(Language lang) {
    const auto& list = available_languages();
    return std::find(list.begin(), list.end(), lang) != list.end();
}

int32_t Languages::IndexOfLocalStorage(Language lang) {
    if (lang == Language::None) return -1;
    const auto& list = Tavro::TavroSettings::settings().localized_local_storage;
    auto it = std::find(list.begin(), list.end(), lang);
    return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

bool Languages::IsLocalStorage(Language lang) { return IndexOfLocalStorage(lang) >= 0; }

// The enum's number is what gets stored, and DetectLanguage casts it back, so renumbering Language
// would change the choice of existing players.
void Languages::SaveSetting(Language lang) {
    Engine::Prefs::SetInt(settings_lang_pref, static_cast<int32_t>(lang));
    Tavro::NextFrameCall::SavePrefs();
}

void Languages::SetLanguage(Language lang) {
    TavroDebugExtensions::Log(TavroDebug::Localization, "SetLanguage: " + NameOf(lang));
    Tavro::LocalizationManager::SetLanguage(lang);
}

void Languages::SetLanguageByName(std::string_view lname) {
    for (Language lang : available_languages()) {
        if (NameOf(lang) == lname) {
            SetLanguage(lang);
            return;
        }
    }
}

Language Languages::GetLanguage() { return Tavro::LocalizationManager::GetLanguage(); }

std::string Languages::GetLanguageName() { return NameOf(GetLanguage()); }

Language Languages::GetMainLanguage() {
    const auto& list = available_languages();
    // The empty check must come before front(), which needs at least one element.
    if (list.empty() || IsAvailable(Language::English)) return Language::English;
    return list.front();
}

Language Languages::GetNextLanguage() {
    const auto& list = available_languages();
    const Language current = GetLanguage();
    auto it = std::find(list.begin(), list.end(), current);
    // A current language outside the list has no successor, so callers get it back unchanged.
    if (it == list.end()) return current;
    ++it;
    // With English, Russian and Spanish offered, Spanish is followed by English; a list of one
    // returns that same language.
    return it == list.end() ? list.front() : *it;
}

Language Languages::GetSystemLanguage() {
    const Language lang = GetOSLanguage();
    TavroDebugExtensions::Log(TavroDebug::Localization, "Device language is " + NameOf(lang));
    return lang;
}

// With checkAvailable the result is an offered language, or English when none is offered. For
// example, with nothing saved, a Ukrainian device and English and Russian offered, true gives
// Russian and false gives Ukrainian.
Language Languages::DetectLanguage(bool checkAvailable) {
    // An absent preference reads as 0, which is None. A saved language that the project no longer
    // offers is passed over too.
    const auto saved = static_cast<Language>(Engine::Prefs::GetInt(settings_lang_pref, 0));
    if (saved != Language::None && IsAvailable(saved)) return saved;
    Language system = GetSystemLanguage();
    if (!checkAvailable || IsAvailable(system)) return system;
    // The substitute is tried only after the device's own language proved unavailable, so an
    // offered Ukrainian is never replaced by Russian.
    system = GetOverrideLanguage(system);
    return IsAvailable(system) ? system : GetMainLanguage();
}

Language Languages::GetOverrideLanguage(Language target) {
    return RussianSpeaking(target) ? Language::Russian : target;
}

// Looks at the device's language, not the player's choice, so SetLanguage does not change the
// answer.
bool Languages::IsMuslim() {
    const Language lang = GetOSLanguage();
    return lang == Language::Arabic || lang == Language::Indonesian || lang == Language::Turkish ||
           lang == Language::Kazakh;
}

std::string Languages::NameOf(Language lang) { return Tavro::Enums::ToString(lang); }

// Languages without a case of their own are cast by number, so the numbers of Language must agree
// with the engine's for those. The listed cases are the deliberate exceptions, such as both
// Chinese scripts sharing one language.
Language Languages::GetOSLanguage() {
    const Engine::SystemLanguage device = Engine::Platform::DeviceLanguage();
    switch (device) {
        case Engine::SystemLanguage::Catalan: return Language::Spanish;
        case Engine::SystemLanguage::ChineseSimplified:
        case Engine::SystemLanguage::ChineseTraditional: return Language::Chinese;
        case Engine::SystemLanguage::Afrikaans: return Language::None;
        // Leaves the switch instead of returning, so that Android can still be asked for its
        // locale below.
        case Engine::SystemLanguage::Unknown: break;
        default: return static_cast<Language>(device);
    }
    if (Engine::Platform::Current() != Engine::RuntimePlatform::Android) return static_cast<Language>(device);
    // The platform's locale service names the language in English; a name it cannot give answers English.
    const auto name = Engine::SystemLanguages::EnglishName(Engine::Platform::DeviceLocale());
    return name ? Tavro::Utils::ToEnum(*name, Language::English) : Language::English;
}
