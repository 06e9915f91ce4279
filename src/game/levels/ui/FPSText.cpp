/*
 * Collects unscaled frame times and, once a refresh period has passed, shows the inverse of their
 * mean.
 */
#include "game/levels/ui/FPSText.h"

#include <cmath>
#include <numeric>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/utils/NumberFormat.h"

namespace Game::Scripts::Levels {

void FPSText::Awake() {
    if (m_refreshRate > 0.0f) m_frameTimings.reserve(static_cast<size_t>(std::floor(1.0f / m_refreshRate)) + 30);
}

void FPSText::Update() {
    float frame = Engine::Time::UnscaledDeltaTime();
    m_frameTimings.push_back(frame);
    m_counter += frame;
    if (m_counter < m_refreshRate) return;
    // Keeps the overshoot for the next period: 0.13 s against 0.1 leaves 0.03.
    m_counter = std::fmod(m_counter, m_refreshRate);
    float mean = std::accumulate(m_frameTimings.begin(), m_frameTimings.end(), 0.0f) /
                 static_cast<float>(m_frameTimings.size());
    m_frameTimings.clear();
    // Inverting the mean time lets long frames count in full: 0.01 s and 0.03 s give 50, not the
    // 66.7 average of 100 and 33.3.
    float fps = 1.0f / mean;
    if (!m_text) return;
    m_text->SetText(Utils::FormatNumber(m_format, static_cast<double>(fps)));
    m_text->SetColor(m_colorGradient.Evaluate(
        fps / static_cast<float>(Engine::Screen::CurrentResolution().refreshRateRatio.Value())));
}

}  // namespace Game::Scripts::Levels
