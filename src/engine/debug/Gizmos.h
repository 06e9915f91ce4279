#pragma once
#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Debug lines for looking at the scene while developing, in the current colour. While drawing is enabled
// (off until set) the lines sent during a frame are drawn by every camera at that frame's render; lines sent
// after it show in the next. A sink installed with SetLineSink receives each line as well.
class Gizmos {
public:
    using LineSink = std::function<void(const Vector3& from, const Vector3& to, const Color& color)>;

    static Color color();
    static void SetColor(const Color& value);
    static void DrawLine(const Vector3& from, const Vector3& to);

    static bool DrawEnabled();
    static void SetDrawEnabled(bool enabled);

    // Also resets the colour to white.
    static void SetLineSink(LineSink sink);
};

}  // namespace Engine
