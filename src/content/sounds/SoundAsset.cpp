/*
 * Looks a sound up by comparing names across the clips under the non-language path; each call
 * scans the list, and the first match wins.
 */
#include "content/sounds/SoundAsset.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "tavro/core/localization/LocalizationResources.h"

namespace Content {

Engine::AudioClip* SoundAsset(const std::string& name) {
    for (Engine::AudioClip* clip :
         Engine::Resources::LoadAllAudioClips(Tavro::Localization::LocalizationResources::nonlanguage_path))
        if (clip->Name() == name) return clip;
    return nullptr;
}

}  // namespace Content
