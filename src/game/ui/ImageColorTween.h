#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Game::Scripts::UI {

// A colour tween of the image; it reads and writes nothing once the image is destroyed.
inline Engine::Tweener<Engine::Color> ImageColorTween(Engine::Ref<Engine::Image> image, const Engine::Color& to, float duration) {
    return Engine::Tweens::To<Engine::Color>(
        [image] {
            auto* i = image.Get();
            return i ? i->GetColor() : Engine::Color();
        },
        [image](Engine::Color c) {
            if (auto* i = image.Get()) i->SetColor(c);
        },
        to, duration);
}

}  // namespace Game::Scripts::UI
