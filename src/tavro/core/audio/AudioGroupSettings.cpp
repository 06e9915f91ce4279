/*
 * Supplies a fallback label for any group id; one without a name, such as 7, becomes "Id 7".
 */
#include "tavro/core/audio/AudioGroupSettings.h"

namespace Tavro::Audio {

std::string AudioGroupSettings::GetDefaultNameGroup(int32_t index) {
    switch (index) {
        case FX: return "FX";
        case VOICE: return "VOICE";
        case MUSIC: return "MUSIC";
        default: return "Id " + std::to_string(index);
    }
}

}  // namespace Tavro::Audio
