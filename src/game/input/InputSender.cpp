/*
 * Funnels the setters through Store, which marks changed values for Update to send.
 */
#include "game/input/InputSender.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Game::Scripts::Input {

float InputSender::Clamp(float value) const {
    // std::clamp needs its lower bound first, so the bounds are sorted.
    const float low = std::min(m_inputBounds.x, m_inputBounds.y);
    const float high = std::max(m_inputBounds.x, m_inputBounds.y);
    return std::clamp(value, low, high);
}

void InputSender::Store(float value) {
    if (value != m_input) m_requireSend = true;
    m_input = value;
}

void InputSender::SetInput(float value) { Store(Clamp(value * m_incomingInputScale)); }

void InputSender::AddInput(float delta) { Store(Clamp(m_input + delta * m_incomingInputScale)); }

void InputSender::AddInputNormalized(float deltaNormalized) {
    // With bounds -1 and 1, a delta of 0.25 moves the value by 0.5.
    Store(Clamp(m_input + std::fabs(m_inputBounds.y - m_inputBounds.x) * deltaNormalized));
}

void InputSender::SetInputNormalized(float valueNormalized) {
    // Runs from x to y even when x is larger: bounds 1 and -1 turn 0.25 into 0.5.
    Store(m_inputBounds.x + Engine::Mathf::Clamp01(valueNormalized) * (m_inputBounds.y - m_inputBounds.x));
}

void InputSender::Update() {
    if (!m_requireSend) return;
    // Cleared before raising, so a change made by a handler is sent next time.
    m_requireSend = false;
    m_valueChanged.Raise(m_input);
}

}  // namespace Game::Scripts::Input
