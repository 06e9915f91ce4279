#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace Engine {

class Canvas;
class RectTransform;

// Base of everything a canvas draws. Nothing draws yet; the renderer will read these components.
class Graphic : public Behaviour {
public:
    Engine::Color GetColor() const { return color_; }
    void SetColor(const Engine::Color& value) { color_ = value; }
    // Whether pointer rays can hit it.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    // The object's RectTransform, added when missing.
    RectTransform* rectTransform();
    // The nearest canvas at or above the object, or null.
    Canvas* canvas() const;

    void Awake() override;

private:
    Engine::Color color_ = Engine::Color::White();
    bool raycastTarget_ = true;
};

}  // namespace Engine
