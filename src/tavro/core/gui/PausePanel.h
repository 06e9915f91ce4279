#pragma once
#include <cstdint>

#include "engine/input/KeyCode.h"
#include "tavro/core/gui/DialoguePanel.h"

namespace Tavro {

// A dialogue panel that follows the game's pause state while enabled (not while a full-screen ad shows) and
// keeps the screen awake while open. Escape toggles the pause. One per object.
class PausePanel : public DialoguePanel {
public:
    bool show_on_esc = true;
    bool ignore_application_pause = true;
    int32_t defaultSleepTimeout = -10;  // the screen's sleep timeout before the first show; -10: not read yet

    void IgnoreApplicationPause(bool value) { ignore_application_pause = value; }

    void OnEnable() override;
    void OnDisable() override;
    void OnBlockerClick() override;
    void ShowPannel(bool param, bool use_tween) override;
    void OnApplicationPause(bool paused) override;

private:
    void OnPause(bool paused);
    void OnKey(Engine::KeyCode key);
};

}  // namespace Tavro
