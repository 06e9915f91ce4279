/*
 * Connects a view's events to this component's own: Awake finds the view, OnEnable adds one
 * handler per event and OnDisable removes them.
 */
#include "game/screenview/ScreenViewEvents.h"

#include "engine/core/GameObject.h"
#include "engine/events/Action.h"

namespace Game::Scripts::ScreenViews {
namespace {
using Listener = Engine::Action<>;
}

void ScreenViewEvents::Awake() { m_view = GetComponent<ScreenView>(); }

void ScreenViewEvents::OnEnable() {
    auto* view = m_view.Get();
    // Without a view on the object the component stays idle.
    if (!view) return;
    view->showing.Add(Listener::Bind(this, &ScreenViewEvents::OnShowing));
    view->shown.Add(Listener::Bind(this, &ScreenViewEvents::OnShown));
    view->hiding.Add(Listener::Bind(this, &ScreenViewEvents::OnHiding));
    view->hidden.Add(Listener::Bind(this, &ScreenViewEvents::OnHidden));
}

void ScreenViewEvents::OnDisable() {
    auto* view = m_view.Get();
    if (!view) return;
    // This list must mirror the one in OnEnable; a handler left behind would be added a second
    // time on the next enable.
    view->showing.Remove(Listener::Bind(this, &ScreenViewEvents::OnShowing));
    view->shown.Remove(Listener::Bind(this, &ScreenViewEvents::OnShown));
    view->hiding.Remove(Listener::Bind(this, &ScreenViewEvents::OnHiding));
    view->hidden.Remove(Listener::Bind(this, &ScreenViewEvents::OnHidden));
}

}  // namespace Game::Scripts::ScreenViews
