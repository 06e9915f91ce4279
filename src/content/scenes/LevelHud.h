#pragma once
#include <vector>

namespace Game::Scripts::Input {
class InputSender;
}
namespace Game::Scripts::Levels {
class BonusViewSystem;
class LevelRewardView;
class LevelView;
}  // namespace Game::Scripts::Levels

namespace Content::Levels {

// The race HUD under its own screen-space canvas "LevelCanvas": the game view ("GameView": speed, units, rpm
// bar, coins, coin multiplier, the "+N" labels, the timer icons of running bonuses), the wrong-way text, the
// restart panel ("RestartPanel" with the buttons "Restart", "Home", "Rewarded" and the score and speed texts)
// and the first race's steering choice ("SteeringChoice" with its button "Continue"). The senders are the ones
// the restart panel zeroes.
struct LevelHud {
    Game::Scripts::Levels::LevelView* view = nullptr;
    Game::Scripts::Levels::LevelRewardView* rewardView = nullptr;
    Game::Scripts::Levels::BonusViewSystem* bonusViews = nullptr;  // one timer icon per temporary bonus
};
LevelHud BuildLevelHud(const std::vector<Game::Scripts::Input::InputSender*>& senders);

}  // namespace Content::Levels
