#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"

namespace Game::Scripts::UI {

// Moves a slider's value, clamped to the slider's range.
class SliderAnimation : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Slider> m_slider;  // editor, required

    Engine::Slider* slider() const { return m_slider.Get(); }
    bool isAnimating() const { return m_animationTween.IsActive(); }

    // Every value written raises the slider's change notification. A time of 0 or less sets the value at once.
    void SetFillAmount(float value, float time = 0.0f, Engine::Ease ease = Engine::Ease::InOutSine);
    // The same without the change notification.
    void SetFillAmountWithoutNotify(float value, float time = 0.0f, Engine::Ease ease = Engine::Ease::InOutSine);
    void StopAnimation();
    void CompleteAnimation();

    void OnDestroy() override;

private:
    void Animate(float value, float time, Engine::Ease ease, bool notify);

    Engine::Tween m_animationTween;
};

}  // namespace Game::Scripts::UI
