#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"

namespace Engine {
class Button;
}
namespace Game::Scripts::ScreenViews {
class CanvasScreenView;
class ScreenViewManager;
}  // namespace Game::Scripts::ScreenViews
namespace Game::Scripts::Common::PlayerProgress {
struct GameSettingsSE;
}

namespace Game::Scripts::Levels {

// The first race's steering choice: shown until the player has confirmed it once.
class UserInputSelectFirstTime : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<Engine::Button> _continueButton;
    Engine::Ref<ScreenViews::ScreenViewManager> _screenViewManager;
    Engine::Ref<ScreenViews::CanvasScreenView> _canvasScreenView;

    Engine::Event<> OnSelectionCompleted;

    bool IsNeedToShow() const;
    void Show();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnContinue();

    Common::PlayerProgress::GameSettingsSE* _gameSettings = nullptr;
};

}  // namespace Game::Scripts::Levels
