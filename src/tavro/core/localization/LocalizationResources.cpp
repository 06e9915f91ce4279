/*
 * Fills the storage's two sound sets from resource folders. The language-independent set is loaded
 * at construction and left alone afterwards, while a language change empties and refills the other
 * set from the folder bearing the language's name, and then announces the language.
 */
#include "tavro/core/localization/LocalizationResources.h"

#include <string>

#include "engine/core/Resources.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Localization {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

LocalizationResources::LocalizationResources() {
    for (Engine::AudioClip* clip : Engine::Resources::LoadAllAudioClips(nonlanguage_path))
        AddSound(clip, nonlanguage_sounds);
}

void LocalizationResources::InitLanguage() { InitLanguage(Languages::DetectLanguage(true)); }

void LocalizationResources::InitLanguage(Language required_lang) {
    if (required_lang == loaded_lang) return;
    if (Languages::IsAvailable(required_lang)) {
        InitLanguageSounds(required_lang);
        return;
    }
    TavroDebugExtensions::Error(TavroDebug::Localization,
                                "Language are not available for project " + Languages::NameOf(required_lang));
    // The false flag goes with a refused change: the language stays what it was.
    SetReadyLanguage(loaded_lang, false);
}

void LocalizationResources::InitLanguageSounds(Language required_lang) {
    // Cleared first, so clips of the former language cannot answer for names the new one lacks.
    language_sounds.clear();
    const auto clips =
        Engine::Resources::LoadAllAudioClips(std::string(multilanguage_path) + Languages::NameOf(required_lang) + "/");
    TavroDebugExtensions::Log(TavroDebug::Localization,
                              "Initialization resources for " + Languages::NameOf(required_lang));
    for (Engine::AudioClip* clip : clips) AddSound(clip, language_sounds);
    // Comes after the clips are added, so that the new sounds are in place when the language is
    // announced.
    SetReadyLanguage(required_lang, true);
}

}  // namespace Tavro::Localization
