#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tavro/core/localization/LangToggle.h"

namespace Tavro::Localization {

// Slides a panel of language toggles in and out, turns an optional arrow with it and, when the panel opens,
// scrolls its list to the current language's toggle. One per object.
class SlidingPanel : public Engine::Behaviour {
public:
    void Awake() override;
    void Start() override;

    virtual void Init();
    // Flips between shown and hidden; a call while moving reverses the movement from where it has got to.
    void ShowMenu();
    // (0, 0) when hidden, else the rectangle's size times slide_direction.
    Engine::Vector2 GetSlidingTarget(bool show, Engine::RectTransform* t) const;
    // The normalized scroll position of the child at active_item; 1 for fewer than two children.
    float GetScrollPos(int32_t active_item) const;
    void OnStopMove();

    bool default_hidden = true;
    bool sliderShown = false;
    bool isMoving = false;
    Engine::Ref<Engine::RectTransform> Slider;   // = its own rectangle
    Engine::Ref<Engine::RectTransform> Rotator;  // optional: turned by 180 degrees when shown
    Engine::Ref<Engine::ScrollRect> scroller;    // = the first scroll view among its children when unset
    // The shown position as a multiple of the panel's size: y = 1 slides up, y = -1 down.
    Engine::Vector2 slide_direction;
    float sliderDeuration = 0.5f;  // seconds, of one slide or turn
    std::vector<Engine::Ref<LangToggle>> children;
};

}  // namespace Tavro::Localization
