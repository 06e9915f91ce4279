#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "tavro/core/gui/WarningPanel.h"

namespace Tavro {

// Escape asks whether to quit the application; Escape with the question open closes it. One per object.
class QuitMenu : public Engine::Behaviour {
public:
    std::string localizationKey = "quit_dialogue";
    std::string defaultMessage = "Do you want to quit ?";
    // The open question; it still exists for the 0.5 s after it closed.
    Engine::Ref<WarningPanel> panel;

    void OnEnable() override;
    void OnDisable() override;
    void ShowQuitDialogue();
    void HideDialogue();

private:
    void OnKey(Engine::KeyCode key);
};

}  // namespace Tavro
