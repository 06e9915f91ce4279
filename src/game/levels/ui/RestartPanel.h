#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine
namespace Game::Scripts::Input {
class InputSender;
}
namespace Game::Scripts::ScreenViews {
class ScreenView;
class ScreenViewManager;
}  // namespace Game::Scripts::ScreenViews

namespace Game::Scripts::Levels {

// The offline after-crash panel: the run's score and top speed against the map's bests, restart, home, and a
// rewarded ad that doubles the run's coins once per showing.
class RestartPanel : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<Engine::Button> _restartButton;
    Engine::Ref<Engine::Button> _homeButton;
    Engine::Ref<Engine::Button> _rewardedButton;
    Engine::Ref<ScreenViews::ScreenViewManager> _screenViewManager;
    Engine::Ref<ScreenViews::ScreenView> _restartPanelScreenView;
    Engine::Ref<Engine::Text> _currentScore;
    Engine::Ref<Engine::Text> _maxScore;
    Engine::Ref<Engine::Text> _currentMaxSpeed;
    Engine::Ref<Engine::Text> _maxSpeed;
    float _delayRewardedAnimation = 0.5f;  // seconds
    float _rewardedTweenDuration = 1.0f;   // seconds
    std::vector<Engine::Ref<Input::InputSender>> _inputSenderArray;

    void Show();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnRestart();
    void OnHome();
    void OnRewarded();
    void OnRewardedSuccess();
    void SetScoreText(int32_t score);

    int32_t m_shownScore = 0;
    Engine::Tween m_scoreTween;
};

}  // namespace Game::Scripts::Levels
