#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "game/screenview/ScreenView.h"

namespace Game::Scripts::ScreenViews {

// Forwards the events of the ScreenView on the same object to editor-bound events while enabled.
class ScreenViewEvents : public Engine::Behaviour {
public:
    // Editor-bound events.
    Engine::Event<> m_showing;
    Engine::Event<> m_shown;
    Engine::Event<> m_hiding;
    Engine::Event<> m_hidden;

    ScreenView* View() const { return m_view.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnShowing() { m_showing.Raise(); }
    void OnShown() { m_shown.Raise(); }
    void OnHiding() { m_hiding.Raise(); }
    void OnHidden() { m_hidden.Raise(); }

    Engine::Ref<ScreenView> m_view;
};

}  // namespace Game::Scripts::ScreenViews
