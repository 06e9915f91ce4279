/*
 * Forwards the game's texts to AnalyticsManager; prefixed ones are first joined into a string of
 * their own, then take the same route.
 */
#include "game/analytics/PlayerAnalytics.h"

#include <string>

#include "tavro/core/analytics/AnalyticsManager.h"

namespace Game::Scripts::Analytics {

void PlayerAnalytics::Log(std::string_view message) {
    Tavro::AnalyticsManager::Log(Tavro::AnalyticsEvents::LogScreen, message);
}

void PlayerAnalytics::MSend(std::string_view message) {
    std::string text(MPHPREFIX);
    text.append(message);
    Log(text);
}

}  // namespace Game::Scripts::Analytics
