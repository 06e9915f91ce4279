/*
 * Fills and drives the restart panel. Show puts up the run's score and speed, merges them into the
 * progress records for the active scene and zeroes the input senders; the button handlers, bound
 * in Awake and unbound in OnDestroy, reload the level, go to the garage or start an ad. The ad's
 * success callback adds coins and counts the score text up to the doubled amount. Show and that
 * callback share the score text and its tween, so each kills the running tween before writing.
 */
#include "game/levels/ui/RestartPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/events/Action.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/currency/CurrencyType.h"
#include "game/input/InputSender.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelRewardController.h"
#include "game/levels/VehicleRecordsListener.h"
#include "game/levels/ui/RewardedAds.h"
#include "game/screenview/ScreenView.h"
#include "game/screenview/ScreenViewManager.h"
#include "tavro/custom/scenemanagement/SceneLoader.h"

namespace Game::Scripts::Levels {
namespace {

Common::PlayerProgress::PlayerProgressSE* Progress() {
    auto* service = Common::GameContext::PlayerProgressService();
    return service ? service->Progress() : nullptr;
}

// Whole display units, truncated.
int32_t DisplaySpeed(int32_t engineUnits) {
    auto* progress = Progress();
    // Without progress the speed is shown in KPH. A speed of 20 gives 72 in KPH and 44 otherwise,
    // as 44.74 is truncated.
    bool kph = !progress || progress->GameSettings.SpeedUnits == Common::SpeedUnits::KPH;
    return static_cast<int32_t>(static_cast<float>(engineUnits) * (kph ? 3.6f : 2.237f));
}

void SetText(Engine::Text* text, int32_t value) {
    if (text) text->SetText(std::to_string(value));
}

LevelRewardController* RewardController() {
    LevelController* level = LevelController::Instance();
    ENGINE_ASSERT(level, "the restart panel is used inside a level");
    return level ? level->rewardController() : nullptr;
}

int32_t RunCoins() {
    LevelRewardController* rewards = RewardController();
    return rewards ? rewards->GetAmountOfCurrency(Currency::CurrencyType::Coins) : 0;
}

}  // namespace

void RestartPanel::Show() {
    int32_t coins = RunCoins();
    // With no coins there is nothing to double, so the ad is not offered.
    if (_rewardedButton) _rewardedButton->gameObject()->SetActive(coins != 0 && RewardedAds::IsAdsEnabled());
    if (_screenViewManager) _screenViewManager->TransitionTo(_restartPanelScreenView.Get());

    LevelController* level = LevelController::Instance();
    Levels::VehicleRecordsListener* records = level ? level->m_vehicleRecordsListener.Get() : nullptr;
    ENGINE_ASSERT(records, "the level has a records listener");
    int32_t score = records ? records->ScoreRecord() : 0;
    int32_t speed = records ? records->SpeedUnityUnitsRecord : 0;
    m_scoreTween.Kill();
    SetScoreText(score);
    SetText(_currentMaxSpeed.Get(), DisplaySpeed(speed));

    if (auto* progress = Progress()) {
        std::string scene = Engine::SceneManager::GetActiveScene().Name();
        auto entry = progress->MapRecords.GetMapRecordsOrEmpty(scene);
        // The best is raised before it is shown: a run of 120 against a best of 100 displays 120
        // in both places.
        entry->MaxScore = std::max(entry->MaxScore, score);
        // Speeds are compared and stored unconverted, so changing the display unit does not alter
        // the records.
        entry->MaxSpeed = std::max(entry->MaxSpeed, speed);
        SetText(_maxScore.Get(), entry->MaxScore);
        SetText(_maxSpeed.Get(), DisplaySpeed(entry->MaxSpeed));
        progress->MapRecords.SetMapRecords(scene, entry);
    }

    // A sender could otherwise be left with the last value it was given during the run.
    for (auto& sender : _inputSenderArray)
        if (sender) sender->SetInput(0.0f);
}

void RestartPanel::Awake() {
    if (_restartButton) _restartButton->onClick() += Engine::Action<>::Bind(this, &RestartPanel::OnRestart);
    if (_homeButton) _homeButton->onClick() += Engine::Action<>::Bind(this, &RestartPanel::OnHome);
    if (_rewardedButton) _rewardedButton->onClick() += Engine::Action<>::Bind(this, &RestartPanel::OnRewarded);
}

void RestartPanel::OnDestroy() {
    if (_restartButton) _restartButton->onClick() -= Engine::Action<>::Bind(this, &RestartPanel::OnRestart);
    if (_homeButton) _homeButton->onClick() -= Engine::Action<>::Bind(this, &RestartPanel::OnHome);
    if (_rewardedButton) _rewardedButton->onClick() -= Engine::Action<>::Bind(this, &RestartPanel::OnRewarded);
    // The tween's callbacks use this panel, so it must not outlive it.
    m_scoreTween.Kill();
}

void RestartPanel::OnRestart() {
    Tavro::SceneLoader::SimulateTransition(
        [] {
            // The callback captures nothing and looks the level up when it runs, so it does not
            // depend on this panel.
            if (LevelController* level = LevelController::Instance()) level->ReloadLevel();
        },
        true, 1.5f);
}

void RestartPanel::OnHome() { Tavro::SceneLoader::SwitchToScene(Tavro::Scenes::Garage); }

void RestartPanel::OnRewarded() {
    RewardedAds::ShowRewardedAd(Engine::Action<>::Bind(this, &RestartPanel::OnRewardedSuccess), {});
}

void RestartPanel::OnRewardedSuccess() {
    LevelRewardController* rewards = RewardController();
    if (!rewards) return;
    // The amount held is paid out once more: with 40 coins, 40 are added and the text runs from 40
    // to 80.
    int32_t coins = rewards->GetAmountOfCurrency(Currency::CurrencyType::Coins);
    rewards->AddRewardIgnoreMultiplier(Currency::CurrencyType::Coins, coins, false);
    // Hidden until the next Show, so one showing does not offer the reward twice.
    if (_rewardedButton) _rewardedButton->gameObject()->SetActive(false);
    m_scoreTween.Kill();
    SetScoreText(coins);
    m_scoreTween = Engine::Tweens::To<int32_t>([this] { return m_shownScore; },
                                               [this](int32_t v) { SetScoreText(v); }, coins * 2,
                                               _rewardedTweenDuration)
                       .SetDelay(_delayRewardedAnimation);
}

void RestartPanel::SetScoreText(int32_t score) {
    // The tween reads its start from this number, since the text itself is only given a string.
    m_shownScore = score;
    SetText(_currentScore.Get(), score);
}

}  // namespace Game::Scripts::Levels
