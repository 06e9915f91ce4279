#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scripts::UI {

// Keeps a rectangle's width and height between a minimum and a maximum (0 or less: no limit on that axis);
// a minimum above the maximum wins.
class RectSizeLimiter : public Engine::Behaviour, public Engine::ILayoutSelfController {
public:
    Engine::Ref<Engine::RectTransform> m_rectTransform;  // editor, required

    Engine::Vector2 maxSize() const { return m_maxSize; }
    void SetMaxSize(const Engine::Vector2& value);
    Engine::Vector2 minSize() const { return m_minSize; }
    void SetMinSize(const Engine::Vector2& value);

    void OnEnable() override;
    void OnDisable() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void LimitAxis(int32_t axis);
    void SetDirty();

    Engine::Vector2 m_maxSize;  // editor
    Engine::Vector2 m_minSize;  // editor
    Engine::DrivenRectTransformTracker m_Tracker;
};

}  // namespace Game::Scripts::UI
