/*
 * Turns Escape into a toggle for the quit question: the panel reference decides whether a press
 * opens a new one or closes the present one. The key handler is attached only while the menu is
 * enabled.
 */
#include "tavro/core/gui/QuitMenu.h"

#include "engine/core/Application.h"
#include "tavro/core/input/KeyListener.h"
#include "tavro/core/localization/LocalizationManager.h"

namespace Tavro {

void QuitMenu::OnEnable() {
    KeyListener::AddKey(Engine::KeyCode::Escape, KeyListener::KeyHandler::Bind(this, &QuitMenu::OnKey));
}

void QuitMenu::OnDisable() {
    KeyListener::OnKeyPressed() -= KeyListener::KeyHandler::Bind(this, &QuitMenu::OnKey);
}

void QuitMenu::OnKey(Engine::KeyCode key) {
    if (key == Engine::KeyCode::Escape) ShowQuitDialogue();
}

void QuitMenu::ShowQuitDialogue() {
    // A press shortly after closing still finds the panel, and hides it again instead of opening
    // another.
    if (WarningPanel* open = panel.Get()) {
        open->HideMessage();
        return;
    }
    panel = WarningPanel::Show(LocalizationManager::GetString(localizationKey, defaultMessage), false, true)
                ->OnAccept([] { Engine::Application::Quit(); }, false)
                ->OnCancel({}, true)
                ->OnFadeClick({}, true);
}

void QuitMenu::HideDialogue() {
    if (WarningPanel* open = panel.Get()) open->HideMessage();
    // Cleared at once, so the next ShowQuitDialogue opens a new question.
    panel = nullptr;
}

}  // namespace Tavro
