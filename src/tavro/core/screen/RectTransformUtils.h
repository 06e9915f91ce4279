#pragma once
#include <initializer_list>

#include "engine/math/Vector2.h"

namespace Engine {
class RectTransform;
}

namespace Tavro {

class RectTransformUtils {
public:
    // Moves the pivot to the centre and the anchored position with it, so the rectangle stays where it was.
    static void CenterPivot(Engine::RectTransform* rt);
    // The component-wise product of the vectors, starting from (1, 1).
    static Engine::Vector2 MultiplyV2(std::initializer_list<Engine::Vector2> vectors = {});
};

}  // namespace Tavro
