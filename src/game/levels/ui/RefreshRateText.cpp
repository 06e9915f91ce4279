/*
 * Compares the screen's refresh rate with the last one on each Update; the initial -1 makes the
 * first Update write the text.
 */
#include "game/levels/ui/RefreshRateText.h"

#include "engine/core/Screen.h"
#include "engine/ui/Text.h"
#include "game/utils/NumberFormat.h"

namespace Game::Scripts::Levels {

void RefreshRateText::Update() {
    double rate = Engine::Screen::CurrentResolution().refreshRateRatio.Value();
    if (rate == m_currentRefreshRate) return;
    m_currentRefreshRate = rate;
    if (m_text) m_text->SetText(Utils::FormatNumber(m_format, rate));
}

}  // namespace Game::Scripts::Levels
