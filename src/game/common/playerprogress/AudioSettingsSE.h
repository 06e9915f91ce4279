/*
 * Holds two observable volumes, both starting at 1, and passes them by name to a visitor, which
 * can read or replace them.
 */
#pragma once

#include "game/observable/SerializableObservableValue.h"

namespace Game::Scripts::Common::PlayerProgress {

struct AudioSettingsSE {
    Observable::SerializableObservableValue<float> VolumeFX{1.0f};
    Observable::SerializableObservableValue<float> VolumeMusic{1.0f};

    template <class V>
    void Fields(V& v) {
        v("VolumeFX", VolumeFX);
        v("VolumeMusic", VolumeMusic);
    }
};

}  // namespace Game::Scripts::Common::PlayerProgress
