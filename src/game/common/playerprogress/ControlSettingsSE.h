#pragma once

namespace Game::Scripts::Common::PlayerProgress {

struct ControlSettingsSE {
    float GyroSensitivity = 1.0f;  // multiplies the tilt steering input

    template <class V>
    void Fields(V& v) {
        v("GyroSensitivity", GyroSensitivity);
    }
};

}  // namespace Game::Scripts::Common::PlayerProgress
