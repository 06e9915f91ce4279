/*
 * Binds the readouts to a vehicle and shows the default screen view, with the frame-rate counter
 * driven by a setting. Awake stores a pointer into the player's progress, which the view does not
 * own; OnEnable and OnDisable add and remove the listener only if that pointer is set, so Awake
 * has to come first.
 */
#include "game/levels/ui/LevelView.h"

#include "engine/core/GameObject.h"
#include "engine/events/Action.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/levels/ui/RestartPanel.h"
#include "game/levels/ui/VehicleRPMImage.h"
#include "game/levels/ui/VehicleSpeedText.h"
#include "game/screenview/ScreenViewManager.h"
#include "game/vehicles/ISplinePlayerVehicle.h"

namespace Game::Scripts::Levels {

Engine::Task<> LevelView::Initialize(Vehicles::ISplinePlayerVehicle* vehicle) {
    if (m_vehicleSpeedText) m_vehicleSpeedText->SetVehicle(vehicle);
    if (m_vehicleRPMImage) m_vehicleRPMImage->SetVehicle(vehicle);
    ShowGameUI();
    co_return;
}

void LevelView::ShowGameUI() {
    if (m_screenViewManager) m_screenViewManager->ShowDefaultView();
    // Read here as well as in the listener, because the listener only hears later changes; without
    // settings the counter is hidden.
    SetFpsHolderActive(_graphicSettings && _graphicSettings->GetSetting(Settings::SettingEnum::ShowFramerate) > 0);
}

void LevelView::ShowRestartPanel() {
    if (m_restartPanel) m_restartPanel->Show();
}

void LevelView::Awake() {
    auto* service = Common::GameContext::PlayerProgressService();
    auto* progress = service ? service->Progress() : nullptr;
    if (progress) _graphicSettings = &progress->GraphicSettings;
}

void LevelView::OnEnable() {
    if (_graphicSettings)
        _graphicSettings->OnSettingsChanged += Engine::Action<Settings::SettingEnum, int32_t>::Bind(
            this, &LevelView::OnGraphicSettingsChanged);
}

void LevelView::OnDisable() {
    if (_graphicSettings)
        _graphicSettings->OnSettingsChanged -= Engine::Action<Settings::SettingEnum, int32_t>::Bind(
            this, &LevelView::OnGraphicSettingsChanged);
}

void LevelView::OnGraphicSettingsChanged(Settings::SettingEnum setting, int32_t value) {
    // The event carries the setting's kind, and other kinds are ignored here; a value of 1 shows
    // the counter, 0 hides it.
    if (setting == Settings::SettingEnum::ShowFramerate) SetFpsHolderActive(value > 0);
}

void LevelView::SetFpsHolderActive(bool active) {
    if (m_fpsHolder) m_fpsHolder->SetActive(active);
}

}  // namespace Game::Scripts::Levels
