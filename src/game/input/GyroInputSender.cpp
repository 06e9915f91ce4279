/*
 * Feeds the scaled tilt through a ring of recent readings, then clamps and stores the mean for the
 * base Update to send. Awake must run first, since it sizes the ring and finds the settings.
 */
#include "game/input/GyroInputSender.h"

#include <cstddef>

#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"

namespace Game::Scripts::Input {

void GyroInputSender::Awake() {
    m_frameInputs.assign(static_cast<size_t>(m_frameSmoothing > 0 ? m_frameSmoothing : 0), 0.0f);
    auto* progress = Common::GameContext::Progress();
    if (progress)
        m_controlSettings = &progress->ControlSettings;
    else
        Engine::Log::Error("GyroInputSender: no player progress; the tilt is used unscaled.", this);
}

void GyroInputSender::Update() {
    // Read every frame, so a changed sensitivity applies from the next update.
    const float sensitivity = m_controlSettings ? m_controlSettings->GyroSensitivity : 1.0f;
    const float a = Engine::Input::Acceleration().x * sensitivity;
    float value = a;
    // A ring of 0 or 1 slots passes the reading straight through. With 3 slots, readings of 0.3,
    // 0.6 and 0.9 give 0.1, 0.3 and 0.6.
    if (m_frameInputs.size() >= 2) {
        m_frameInputs[static_cast<size_t>(m_frameIndex)] = a;
        m_frameIndex = (m_frameIndex + 1) % static_cast<int32_t>(m_frameInputs.size());
        float sum = 0.0f;
        for (float f : m_frameInputs) sum += f;
        value = sum / static_cast<float>(m_frameInputs.size());
    }
    Store(Clamp(value));
    InputSender::Update();
}

void GyroInputSender::OnDisable() {
    // Skips Clamp, so the value is 0 even if the bounds exclude it.
    Store(0.0f);
    InputSender::Update();
}

}  // namespace Game::Scripts::Input
