#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routines/Task.h"
#include "game/settings/SettingEnum.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine
namespace Game::Scripts::ScreenViews {
class ScreenViewManager;
}
namespace Game::Scripts::Common::PlayerProgress {
class GraphicSettingsSE;
}
namespace Game::Scripts::Vehicles {
class ISplinePlayerVehicle;
}

namespace Game::Scripts::Levels {

class PhotonWinPanel;  // PENDING(PhotonWinPanel): the online result panel comes with the online race
class RestartPanel;
class UserInputSelectFirstTime;
class VehicleSpeedText;
class VehicleRPMImage;

// The race HUD's root: binds the readouts to the bike, shows the game view and the panels, and keeps the
// frame-rate counter in step with the ShowFramerate setting.
class LevelView : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<ScreenViews::ScreenViewManager> m_screenViewManager;
    Engine::Ref<VehicleSpeedText> m_vehicleSpeedText;
    Engine::Ref<VehicleRPMImage> m_vehicleRPMImage;
    Engine::Ref<Engine::GameObject> m_fpsHolder;  // optional
    Engine::Ref<RestartPanel> m_restartPanel;
    Engine::Ref<PhotonWinPanel> m_photonWinPanel;
    Engine::Ref<Levels::UserInputSelectFirstTime> m_userInputSelectFirstTime;
    Engine::Ref<Engine::Text> m_wrongWayText;

    PhotonWinPanel* photonWinPanel() const { return m_photonWinPanel.Get(); }
    Levels::UserInputSelectFirstTime* userInputSelectFirstTime() const { return m_userInputSelectFirstTime.Get(); }
    Engine::Text* wrongWayText() const { return m_wrongWayText.Get(); }

    // Binds the speed text and the engine-speed bar to the bike, then ShowGameUI. Completes at once.
    Engine::Task<> Initialize(Vehicles::ISplinePlayerVehicle* vehicle);
    void ShowGameUI();
    void ShowRestartPanel();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGraphicSettingsChanged(Settings::SettingEnum setting, int32_t value);
    void SetFpsHolderActive(bool active);

    Common::PlayerProgress::GraphicSettingsSE* _graphicSettings = nullptr;
};

}  // namespace Game::Scripts::Levels
