/*
 * Mirrors the shared pause state in a dialogue panel. Escape, the blocker and an application pause
 * only change that state; OnPause then shows or hides the panel, and ShowPannel switches the sleep
 * timeout along with it. The subscriptions made in OnEnable are undone in OnDisable.
 */
#include "tavro/core/gui/PausePanel.h"

#include "engine/core/Platform.h"
#include "engine/core/Screen.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/input/KeyListener.h"
#include "tavro/core/services/PauseManager.h"

namespace Tavro {

void PausePanel::OnEnable() {
    DialoguePanel::OnEnable();
    // Applies a pause that was set before this panel subscribed.
    OnPause(PauseManager::IsPaused());
    PauseManager::OnPause() += Engine::Action<bool>::Bind(this, &PausePanel::OnPause);
    if (show_on_esc) KeyListener::AddKey(Engine::KeyCode::Escape, KeyListener::KeyHandler::Bind(this, &PausePanel::OnKey));
}

void PausePanel::OnDisable() {
    DialoguePanel::OnDisable();
    PauseManager::OnPause() -= Engine::Action<bool>::Bind(this, &PausePanel::OnPause);
    // Runs after unsubscribing, so ending the pause does not call this panel's OnPause.
    if (PauseManager::IsPaused()) PauseManager::SetPause(false);
    if (show_on_esc) KeyListener::OnKeyPressed() -= KeyListener::KeyHandler::Bind(this, &PausePanel::OnKey);
}

void PausePanel::OnKey(Engine::KeyCode key) {
    if (key == Engine::KeyCode::Escape) PauseManager::TogglePause();
}

void PausePanel::OnPause(bool paused) {
    if (!ADS::Core::AdsInterop::isFullscreenAdVisible()) ShowPannel(paused, true);
}

void PausePanel::OnBlockerClick() { PauseManager::SetPause(false); }

void PausePanel::ShowPannel(bool param, bool use_tween) {
    DialoguePanel::ShowPannel(param, use_tween);
    // Read once, before the first override, so NeverSleep set by this panel is not later taken for
    // the default.
    if (defaultSleepTimeout == -10) defaultSleepTimeout = Engine::Screen::GetSleepTimeout();
    if (defaultSleepTimeout == Engine::SleepTimeout::NeverSleep) return;
    Engine::Screen::SetSleepTimeout(param ? Engine::SleepTimeout::NeverSleep : defaultSleepTimeout);
}

void PausePanel::OnApplicationPause(bool paused) {
    if (paused && !ignore_application_pause) PauseManager::SetPause(true);
}

}  // namespace Tavro
