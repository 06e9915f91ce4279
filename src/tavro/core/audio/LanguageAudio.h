/*
 * Forwards the older lookup to LocalizationManager, keeping the two-argument form for existing
 * callers; either value of multilanguage leads to the same call.
 */
#pragma once
#include <string_view>

#include "tavro/core/localization/LocalizationManager.h"

namespace Engine {
class AudioClip;
}

namespace Tavro::Audio {

class [[deprecated("This logic move to LocalizationManager.")]] LanguageAudio {
public:
    // LocalizationManager::GetSound(name); multilanguage is not used.
    static Engine::AudioClip* GetSoundByName(std::string_view name, bool multilanguage) {
        (void)multilanguage;
        return LocalizationManager::GetSound(name);
    }
};

}  // namespace Tavro::Audio
