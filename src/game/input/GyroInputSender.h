#pragma once
#include <cstdint>
#include <vector>

#include "game/input/InputSender.h"

namespace Game::Scripts::Common::PlayerProgress {
struct ControlSettingsSE;
}

namespace Game::Scripts::Input {

// Steers from the device's tilt: the x acceleration times the player's gyro sensitivity, averaged over the
// last m_frameSmoothing frames (zeros until the ring has filled).
class GyroInputSender : public InputSender {
public:
    static constexpr int kExecutionOrder = -10;

    int32_t m_frameSmoothing = 3;  // editor, at least 1

    void Awake() override;
    void Update() override;
    // Listeners get 0 at once.
    void OnDisable() override;

private:
    std::vector<float> m_frameInputs;
    int32_t m_frameIndex = 0;
    const Common::PlayerProgress::ControlSettingsSE* m_controlSettings = nullptr;
};

}  // namespace Game::Scripts::Input
