#pragma once
#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Debug lines for looking at the scene while developing, in the current colour. Nothing draws them yet: a
// sink installed with SetLineSink receives each line, and without one lines are dropped.
// PENDING(Renderer): draw the lines in the debug view once a renderer exists.
class Gizmos {
public:
    using LineSink = std::function<void(const Vector3& from, const Vector3& to, const Color& color)>;

    static Color color();
    static void SetColor(const Color& value);
    static void DrawLine(const Vector3& from, const Vector3& to);

    // Also resets the colour to white.
    static void SetLineSink(LineSink sink);
};

}  // namespace Engine
