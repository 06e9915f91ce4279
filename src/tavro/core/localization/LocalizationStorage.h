#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/events/Action.h"
#include "tavro/core/SafeEvent.h"
#include "tavro/core/localization/Languages.h"

namespace Engine {
class AudioClip;
}

namespace Tavro {
class LocalizationManager;
}

namespace Tavro::Localization {

// Owns the current language and its voiced sounds; exactly one storage is installed per run. Main thread only.
class LocalizationStorage {
public:
    using Language = Languages::Language;
    // Keyed by the clip's name in lower case.
    using SoundMap = std::map<std::string, Engine::Ref<Engine::AudioClip>, std::less<>>;

    virtual ~LocalizationStorage() = default;

    // Raised with the language each time a storage has loaded one.
    static SafeEvent<Engine::Action<Language>>& OnLanguageLoaded();

    // Loads the language the storage detects itself.
    virtual void InitLanguage() = 0;
    virtual void InitLanguage(Language required_lang) = 0;
    // The language loaded last; while none is, the detected one.
    virtual Language GetLoadedLang() const;
    virtual bool IsLanguageReady() const;
    virtual bool TryGetSoundLang(std::string_view name, Engine::AudioClip*& clip) const;
    // Answers true with no clip when there are no language-independent sounds at all.
    virtual bool TryGetSoundNonLang(std::string_view name, Engine::AudioClip*& clip) const;
    // The current language's sounds and the language-independent ones.
    size_t SoundCount() const { return language_sounds.size() + nonlanguage_sounds.size(); }

protected:
    LocalizationStorage() = default;

    // Under the clip's name in lower case; a name already there is reported and the earlier clip kept.
    void AddSound(Engine::AudioClip* clip, SoundMap& list);
    // Takes lang as loaded, asks for its text table, saves it when asked and announces it.
    void SetReadyLanguage(Language lang, bool save);

    SoundMap language_sounds;
    SoundMap nonlanguage_sounds;
    Language loaded_lang = Language::None;

    friend class Tavro::LocalizationManager;
};

}  // namespace Tavro::Localization
