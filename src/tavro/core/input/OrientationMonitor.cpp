/*
 * Compares the screen's side with the remembered one in each enabled frame and invokes the shared
 * handlers when it changes. The handler list is static, while the remembered side lives in the
 * agent, which an accepted subscription or a call of IsLandscape makes when missing.
 */
#include "tavro/core/input/OrientationMonitor.h"

#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Screen.h"

namespace Tavro {

OrientationMonitor::OrientationChangedEvent& OrientationMonitor::OrientationChangedEvent::operator+=(
    Engine::Action<> handler) {
    using Engine::Screen;
    const bool mayTurnLandscape = Screen::AutorotateToLandscapeLeft() || Screen::AutorotateToLandscapeRight();
    const bool mayTurnPortrait = Screen::AutorotateToPortrait() || Screen::AutorotateToPortraitUpsideDown();
    // One orientation of each kind is enough: landscape left with upright portrait passes, while
    // both landscapes without a portrait return here, before an agent is made.
    if (!mayTurnLandscape || !mayTurnPortrait) return *this;
    CheckAgent();
    if (OrientationMonitor* monitor = Instance()) monitor->SetEnabled(true);
    changed += std::move(handler);
    return *this;
}

OrientationMonitor::OrientationChangedEvent& OrientationMonitor::OrientationChangedEvent::operator-=(
    const Engine::Action<>& handler) {
    changed -= handler;
    if (!changed)
        if (OrientationMonitor* monitor = Instance()) monitor->SetEnabled(false);
    return *this;
}

bool OrientationMonitor::IsLandscape() {
    CheckAgent();
    OrientationMonitor* monitor = Instance();
    ENGINE_ASSERT(monitor, "CheckAgent leaves an agent");
    // Without an agent the screen itself is asked.
    return monitor ? monitor->landscape : ScreenIsLandscape();
}

bool OrientationMonitor::ScreenIsLandscape() {
    const Engine::ScreenOrientation o = Engine::Screen::Orientation();
    // Every value other than the two landscapes counts as portrait.
    return o == Engine::ScreenOrientation::LandscapeLeft || o == Engine::ScreenOrientation::LandscapeRight;
}

void OrientationMonitor::Awake() {
    AgentObject::Awake();
    landscape = ScreenIsLandscape();
}

void OrientationMonitor::Update() {
    if (Instance() != this || !changed) return;
    const bool now = ScreenIsLandscape();
    // A turn from landscape left to landscape right keeps the side, so no handler hears of it.
    if (now == landscape) return;
    // Stored before the handlers run, so that a handler calling IsLandscape already gets the new
    // side.
    landscape = now;
    changed.Invoke();
}

void OrientationMonitor::ResetForTests() { changed.Clear(); }

}  // namespace Tavro
