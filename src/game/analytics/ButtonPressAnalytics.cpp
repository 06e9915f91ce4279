/*
 * Hooks the button on the same object once at Awake and passes each click on to PlayerAnalytics.
 * The text is read at click time, so a later change to it takes effect.
 */
#include "game/analytics/ButtonPressAnalytics.h"

#include "engine/core/GameObject.h"
#include "engine/events/Action.h"
#include "engine/io/Log.h"
#include "engine/ui/Button.h"
#include "game/analytics/PlayerAnalytics.h"

namespace Game::Scripts::Analytics {

void ButtonPressAnalytics::Awake() {
    auto* button = GetComponent<Engine::Button>();
    if (!button) {
        Engine::Log::Warning(
            "ButtonPressAnalytics: no button on " + gameObject()->Name() + "; its clicks are not reported.", this);
        return;
    }
    button->onClick() += Engine::Action<>::Bind(this, &ButtonPressAnalytics::OnClick);
}

void ButtonPressAnalytics::OnClick() { PlayerAnalytics::Log(_eventName); }

}  // namespace Game::Scripts::Analytics
