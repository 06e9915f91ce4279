#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

void Graphic::Awake() { rectTransform(); }

}  // namespace Engine
