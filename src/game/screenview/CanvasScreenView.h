#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screenview/ScreenView.h"

namespace Game::Scripts::ScreenViews {

// A screen faded by one canvas group on unscaled time. It takes input only once its fade-in completed and
// stops taking it the moment a hide begins.
class CanvasScreenView : public ScreenView {
public:
    // Editor fields.
    Engine::Ref<Engine::Canvas> m_canvas;  // optional
    Engine::Ref<Engine::CanvasGroup> m_canvasGroup;
    bool m_disableOnAwake = false;
    float m_delayOnShow = 0.0f;  // seconds
    float m_delayOnHide = 0.0f;  // seconds

    void Awake() override;
    void OnDestroy() override;
    void SetState(bool shown) override;

protected:
    void ShowInternal() override;
    void ShowImmediatelyInternal() override;
    void HideInternal() override;
    void HideImmediatelyInternal() override;
    void OnShowCompleteInternal() override;
    void OnHideCompleteInternal() override;

private:
    void StopTween();
    void SetCanvasEnabled(bool enabled);
    void SetInput(bool enabled);
    void SetAlpha(float alpha);
    Engine::Tween FadeTo(float alpha, float delay);

    Engine::Tween m_canvasTween;
};

}  // namespace Game::Scripts::ScreenViews
