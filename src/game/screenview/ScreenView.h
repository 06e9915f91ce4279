#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "game/screenview/ToggleState.h"

namespace Game::Scripts::ScreenViews {

// PENDING(ShopManager): CanvasChangeStateOnShopView lands with the sale shop's OnShow/OnHide notifications.

// The root of a screen: shows and hides it through a four-state toggle, raising an event at each step.
// A plain view shows and hides at once; the variants animate. Starts Hidden whatever its object's
// visibility. Main thread only.
class ScreenView : public Engine::Behaviour {
public:
    Engine::Event<> showing;
    Engine::Event<> shown;
    Engine::Event<> hiding;
    Engine::Event<> hidden;

    // Editor fields.
    Engine::Ref<Engine::Transform> m_target;  // the screen's camera target
    float m_animationTime = 0.5f;             // seconds, minimum 0

    virtual bool IsTransitionAllowed() { return true; }
    // Shows or hides at once without events.
    virtual void SetState(bool shown);

    void Show();
    void Hide();
    void ShowImmediately();
    void HideImmediately();

    void SetTarget(Engine::Transform* target) { m_target = target; }
    Engine::Transform* target() const { return m_target.Get(); }
    ToggleState state() const { return m_toggleState; }

protected:
    virtual void FadeIn();
    virtual void FadeInInternal(float time);
    virtual void FadeOut();
    virtual void FadeOutInternal(float time);
    virtual void ShowInternal();
    virtual void ShowImmediatelyInternal() {}
    virtual void HideInternal();
    virtual void HideImmediatelyInternal() {}
    virtual void OnShowCompleteInternal() {}
    virtual void OnHideCompleteInternal() {}

    void OnShowComplete();
    void OnHideComplete();
    float AnimationTime() const;

    ToggleState m_toggleState = ToggleState::Hidden;
};

}  // namespace Game::Scripts::ScreenViews
