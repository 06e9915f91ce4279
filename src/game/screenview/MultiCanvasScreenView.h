#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screenview/ScreenView.h"

namespace Game::Scripts::ScreenViews {

// A screen of several canvas groups animated together on scaled time; the first entry's tween completes
// the step. Fades take the share of the animation time the first entry's alpha still has to travel and
// change neither the state nor the canvases.
class MultiCanvasScreenView : public ScreenView {
public:
    struct CanvasEntry {
        Engine::Ref<Engine::Canvas> canvas;  // optional
        Engine::Ref<Engine::CanvasGroup> canvasGroup;
        Engine::Tween animationTween;
        bool canToggleCanvas = false;
    };

    // Editor fields.
    std::vector<CanvasEntry> m_entries;
    bool m_disableOnAwake = false;
    float m_delayOnShow = 0.0f;  // seconds
    float m_delayOnHide = 0.0f;  // seconds

    void Awake() override;
    void OnDestroy() override;
    void SetState(bool shown) override;

protected:
    void FadeIn() override;
    void FadeInInternal(float time) override;
    void FadeOut() override;
    void FadeOutInternal(float time) override;
    void ShowInternal() override;
    void ShowImmediatelyInternal() override;
    void HideInternal() override;
    void HideImmediatelyInternal() override;
    void OnShowCompleteInternal() override;
    void OnHideCompleteInternal() override;

    void OnFadeInComplete();
    void OnFadeOutComplete();

    bool m_fadingIn = false;
    bool m_fadingOut = false;

private:
    Engine::Tween FadeTo(CanvasEntry& entry, float alpha, float time, float delay);
};

}  // namespace Game::Scripts::ScreenViews
