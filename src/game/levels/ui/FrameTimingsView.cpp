/*
 * Captures frame timings on each Update and averages the latest ones every m_frameCount frames
 * into up to three texts.
 */
#include "game/levels/ui/FrameTimingsView.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/utils/NumberFormat.h"

namespace Game::Scripts::Levels {

void FrameTimingsView::Awake() {
    // At least 1, so the modulo in Update has no zero divisor and the buffer has a slot.
    m_frameCount = std::max(m_frameCount, 1);
    m_timings.assign(static_cast<size_t>(m_frameCount), Engine::FrameTiming{});
}

void FrameTimingsView::Update() {
    Engine::FrameTimingManager::CaptureFrameTimings();
    if (Engine::Time::FrameCount() % m_frameCount != 0) return;
    uint32_t n = Engine::FrameTimingManager::GetLatestTimings(static_cast<uint32_t>(m_timings.size()), m_timings.data());
    // Fewer timings than asked for may come back, so the means divide by n; none leaves the texts
    // as they are.
    if (n == 0) return;
    double total = 0.0;
    double gpu = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        total += m_timings[i].cpuFrameTime;
        gpu += m_timings[i].gpuFrameTime;
    }
    total /= n;
    gpu /= n;
    if (m_totalTimeText) m_totalTimeText->SetText(Utils::FormatNumber(m_timeFormat, total));
    if (m_CPUTimeText) m_CPUTimeText->SetText(Utils::FormatNumber(m_timeFormat, total - gpu));
    if (m_GPUTimeText) m_GPUTimeText->SetText(Utils::FormatNumber(m_timeFormat, gpu));
}

}  // namespace Game::Scripts::Levels
