#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scripts::UI {

// A content size fitter that never makes its rectangle smaller than its parent's: per axis the size is the
// larger of the parent's extent and the content's minimum or preferred size. The parent must be a rectangle.
class CustomContentSizeFitter : public Engine::Behaviour, public Engine::ILayoutSelfController {
public:
    using FitMode = Engine::ContentSizeFitter::FitMode;

    FitMode horizontalFit() const { return m_HorizontalFit; }
    void SetHorizontalFit(FitMode mode);
    FitMode verticalFit() const { return m_VerticalFit; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    Engine::RectTransform* rectTransform();
    void HandleSelfFittingAlongAxis(int32_t axis);
    void SetDirty();

    static std::array<Engine::Vector3, 4> m_fourCorners;  // scratch for the parent's corners

    FitMode m_HorizontalFit = FitMode::Unconstrained;  // editor
    FitMode m_VerticalFit = FitMode::Unconstrained;    // editor
    Engine::Ref<Engine::RectTransform> m_Rect;
    Engine::DrivenRectTransformTracker m_Tracker;
};

}  // namespace Game::Scripts::UI
