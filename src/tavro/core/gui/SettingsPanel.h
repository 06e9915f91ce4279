/*
 * Gives DialoguePanel's visibility event a second name. OnSettingsShown returns a small wrapper by
 * value, whose += and -= act directly on OnVisibleChanged, so listeners added through either name
 * share one list.
 */
#pragma once
#include <utility>

#include "tavro/core/gui/DialoguePanel.h"

namespace Tavro {

class [[deprecated("Deprecated. Use DialoguePanel instead.")]] SettingsPanel : public DialoguePanel {
public:
    struct LinkerWarning {};
    [[no_unique_address]] LinkerWarning lw;

    // Adds to and removes from OnVisibleChanged.
    class SettingsShownEvent {
    public:
        explicit SettingsShownEvent(Engine::Event<bool>& e) : m_event(e) {}
        SettingsShownEvent& operator+=(Engine::Action<bool> listener) {
            m_event += std::move(listener);
            return *this;
        }
        SettingsShownEvent& operator-=(const Engine::Action<bool>& listener) {
            m_event -= listener;
            return *this;
        }

    private:
        // A reference to the panel's own event, so a stored wrapper must not outlive the panel.
        Engine::Event<bool>& m_event;
    };
    SettingsShownEvent OnSettingsShown() { return SettingsShownEvent(OnVisibleChanged); }
};

}  // namespace Tavro
