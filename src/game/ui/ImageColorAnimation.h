#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Game::Scripts::UI {

// Moves an image's colour.
class ImageColorAnimation : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> m_image;  // editor, required

    Engine::Image* image() const { return m_image.Get(); }
    bool isAnimating() const { return m_animationTween.IsActive(); }

    // Nothing happens when the image's colour is already within 1/255 of color in every channel. A time of 0 or
    // less sets the colour at once.
    void SetColor(const Engine::Color& color, float time, Engine::Ease ease = Engine::Ease::InOutSine);
    void StopAnimation();
    void CompleteAnimation();

    void OnDestroy() override;

private:
    Engine::Tween m_animationTween;
};

}  // namespace Game::Scripts::UI
