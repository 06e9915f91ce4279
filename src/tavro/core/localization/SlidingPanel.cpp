/*
 * Moves a panel and its arrow between a hidden and a shown state with timed routines. Init
 * collects the toggles and sets the resting state; ShowMenu then flips sliderShown, stops a
 * movement under way and starts new ones towards the new state. On opening it also works out where
 * the current language's toggle lies in the list and scrolls there a frame later. Both movements
 * report their end to OnStopMove.
 */
#include "tavro/core/localization/SlidingPanel.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "tavro/core/services/DoSmoothInstruction.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Localization {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

void SlidingPanel::Awake() {
    Slider = GetComponent<Engine::RectTransform>();
    if (!scroller) scroller = GetComponentInChildren<Engine::ScrollRect>();
}

void SlidingPanel::Start() { Init(); }

void SlidingPanel::Init() {
    if (scroller) {
        // Emptied first, so a repeated Init does not list the toggles twice.
        children.clear();
        if (Engine::RectTransform* content = scroller->content())
            for (LangToggle* child : content->gameObject()->GetComponentsInChildren<LangToggle>())
                children.emplace_back(child);
    } else {
        TavroDebugExtensions::Warning(TavroDebug::Localization, "SlidingPanel have no ScrollRect in childrens");
    }
    if (Rotator) Rotator->transform()->SetLocalRotation(Engine::Quaternion::Identity());
    isMoving = false;
    sliderShown = !default_hidden;
    // Only a panel hidden by default is moved to the origin; one shown by default stays where it
    // was laid out.
    if (Slider && default_hidden) Slider->SetLocalPosition(Engine::Vector3::Zero());
}

void SlidingPanel::ShowMenu() {
    // Old routines would go on writing the same position and angle as the new ones, so they are
    // stopped first.
    if (isMoving) StopAllRoutines();
    sliderShown = !sliderShown;

    if (sliderShown && scroller && !children.empty()) {
        const Languages::Language current = Languages::GetLanguage();
        for (size_t i = 0; i < children.size(); ++i) {
            // A toggle that is gone is skipped but still counts in the index and the total, so the
            // others keep their places.
            if (!children[i] || children[i]->lang != current) continue;
            const float pos = GetScrollPos(static_cast<int32_t>(i));
            // The deferred call holds the view by reference object and not the panel, and tests it
            // again because it may be gone by the next frame.
            Engine::Ref<Engine::ScrollRect> view = scroller;
            NextFrameCall::Add([view, pos] {
                if (!view) return;
                // The vertical axis runs the other way: with five toggles, index 1 gives pos 0.25,
                // so vertical is set to 0.75 and horizontal to 0.25.
                if (view->vertical()) view->SetVerticalNormalizedPosition(1.0f - pos);
                if (view->horizontal()) view->SetHorizontalNormalizedPosition(pos);
            });
            break;
        }
    }

    isMoving = true;
    if (Engine::Ref<Engine::RectTransform> rotator = Rotator) {
        // Starting from the present angle lets a reversed turn go on without a jump.
        const float from = rotator->transform()->LocalEulerAngles().z;
        DoSmoothInstruction turn(from, sliderShown ? 180.0f : 0.0f, sliderDeuration, [rotator](float angle) {
            if (rotator) rotator->transform()->SetLocalEulerAngles(Engine::Vector3(0.0f, 0.0f, angle));
        });
        turn.OnComplete(Engine::Action<>::Bind(this, &SlidingPanel::OnStopMove));
        StartRoutine(turn);
    }
    if (Engine::Ref<Engine::RectTransform> slider = Slider) {
        const Engine::Vector2 target = GetSlidingTarget(sliderShown, slider.Get());
        DoSmoothInstruction slide(slider->LocalPosition(), Engine::Vector3(target.x, target.y, 0.0f),
                                  sliderDeuration, [slider](Engine::Vector3 position) {
                                      if (slider) slider->SetLocalPosition(position);
                                  });
        slide.OnComplete(Engine::Action<>::Bind(this, &SlidingPanel::OnStopMove));
        StartRoutine(slide);
    }
}

Engine::Vector2 SlidingPanel::GetSlidingTarget(bool show, Engine::RectTransform* t) const {
    // The hidden position is the local origin, the same place Init puts a hidden panel.
    if (!show || !t) return Engine::Vector2::Zero();
    const Engine::Rect rect = t->Rect();
    // A rectangle of 300 by 80 with slide_direction (0, -1) gives (0, -80).
    return {rect.width * slide_direction.x, rect.height * slide_direction.y};
}

float SlidingPanel::GetScrollPos(int32_t active_item) const {
    // Also keeps the division below from dividing by zero when there is one child.
    if (children.size() < 2) return 1.0f;
    return static_cast<float>(active_item) / static_cast<float>(children.size() - 1);
}

void SlidingPanel::OnStopMove() { isMoving = false; }

}  // namespace Tavro::Localization
