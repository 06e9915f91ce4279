/*
 * Keeps two sound tables, one for the current language and one independent of it, and records
 * which language is loaded. AddSound fills either table under a lower-cased name, and both TryGet
 * calls look names up through the same helper in the same form. SetReadyLanguage ends a load: it
 * records the language, then asks for its text, and only after that tells the listeners.
 */
#include "tavro/core/localization/LocalizationStorage.h"

#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assert.h"
#include "engine/core/TextCompare.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Localization {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

SafeEvent<Engine::Action<Languages::Language>>& LocalizationStorage::OnLanguageLoaded() {
    // Built on the first call, so a handler can be attached before a storage exists.
    static SafeEvent<Engine::Action<Language>> event;
    return event;
}

Languages::Language LocalizationStorage::GetLoadedLang() const {
    return loaded_lang == Language::None ? Languages::DetectLanguage(false) : loaded_lang;
}

bool LocalizationStorage::IsLanguageReady() const { return loaded_lang != Language::None; }

namespace {

bool Find(const LocalizationStorage::SoundMap& sounds, std::string_view name, Engine::AudioClip*& clip) {
    auto it = sounds.find(Engine::ToLowerAscii(name));
    // A key whose reference yields null counts as not found.
    clip = it == sounds.end() ? nullptr : it->second.Get();
    return clip != nullptr;
}

}  // namespace

bool LocalizationStorage::TryGetSoundLang(std::string_view name, Engine::AudioClip*& clip) const {
    return Find(language_sounds, name, clip);
}

bool LocalizationStorage::TryGetSoundNonLang(std::string_view name, Engine::AudioClip*& clip) const {
    if (nonlanguage_sounds.empty()) {
        // The caller must test the clip as well as the result, since true can come with null here.
        clip = nullptr;
        return true;
    }
    return Find(nonlanguage_sounds, name, clip);
}

void LocalizationStorage::AddSound(Engine::AudioClip* clip, SoundMap& list) {
    ENGINE_ASSERT(clip != nullptr, "sound tables hold clips");
    if (!clip) return;
    std::string key = Engine::ToLowerAscii(clip->Name());
    // Names that differ only in case collide: after "Click", a clip named "click" is reported and
    // left out.
    if (list.contains(key)) {
        TavroDebugExtensions::Exception(
            TavroDebug::Localization, "Can't add sound [" + clip->Name() + "]",
            std::invalid_argument("An item with the same key has already been added. Key: " + key));
        return;
    }
    list.emplace(std::move(key), clip);
}

void LocalizationStorage::SetReadyLanguage(Language lang, bool save) {
    loaded_lang = lang;
    // None only marks the storage as not ready: no text is asked for, nothing is saved and no
    // event is raised.
    if (lang == Language::None) return;
    LocalizationManager::InitLanguageText(lang);
    if (save) Languages::SaveSetting(lang);
    if (OnLanguageLoaded()) OnLanguageLoaded().Invoke(lang);
}

}  // namespace Tavro::Localization
