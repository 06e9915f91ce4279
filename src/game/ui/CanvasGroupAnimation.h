#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace Game::Scripts::UI {

// Fades a canvas group's alpha.
class CanvasGroupAnimation : public Engine::Behaviour {
public:
    Engine::Event<> started;   // a change of alpha begins
    Engine::Event<> finished;  // a change of alpha has ended

    // Editor fields.
    Engine::Ref<Engine::CanvasGroup> m_group;  // required
    float m_animationTime = 0.35f;             // seconds
    // After an animated change the group blocks rays exactly when its alpha is above 0.
    bool m_toggleBlockRaycasts = true;

    Engine::CanvasGroup* image() const { return m_group.Get(); }
    bool isAnimating() const { return m_animationTween.IsActive(); }

    void SetFillAmount(float value);
    // A time of 0 or less sets the alpha at once and raises started, then finished.
    void SetFillAmount(float value, float time, Engine::Ease ease = Engine::Ease::InOutSine);
    void StopAnimation();
    void CompleteAnimation();

    void OnDestroy() override;

private:
    void OnAnimationComplete();

    Engine::Tween m_animationTween;
};

}  // namespace Game::Scripts::UI
