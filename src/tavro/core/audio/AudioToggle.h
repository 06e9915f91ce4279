#pragma once
#include <cstdint>

#include "tavro/core/gui/ToggleButton.h"

namespace Tavro::Audio {

// An on/off toggle for the master sound, vibration or one group; on means the sound (or vibration) is off.
// The master and vibration switches are saved, the group mutes last until the next launch. A Vibro toggle is
// hidden off Android and a MusicDeprecated one always.
class AudioToggle : public ToggleButton {
public:
    enum class Toggles : int32_t {
        MusicDeprecated = 0,
        Sounds = 1,
        Vibro = 2,
        FX = 3,
        Music = 4,
        Voice = 5,
    };

    void Awake() override;
    void OnEnable() override;
    void OnValueChanged(bool param) override;

    Toggles ToggleType = Toggles::MusicDeprecated;  // editor
    bool active = false;  // false while the toggle shows the current state
};

}  // namespace Tavro::Audio
