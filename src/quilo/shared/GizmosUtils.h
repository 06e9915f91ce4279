#pragma once
#include <optional>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Quilo {

// Crosses and direction arrows drawn with the engine's debug lines in the current debug colour.
class GizmosUtils {
public:
    static void DrawCross(const Engine::Vector3& position, float size);
    static void DrawCross(const Engine::Vector3& position, const Engine::Quaternion& rotation, float size);
    static void DrawCross2D(const Engine::Vector3& position, float size);
    static void DrawCross2D(const Engine::Vector3& position, const Engine::Quaternion& rotation, float size);
    // Two flat arrows crossed at right angles: one in the plane of `up` (given colour, else green), one across it
    // (given colour, else red); each arrow's second side is drawn in the colour current at the call, which is
    // also current again at the end. Neither vector is normalized.
    static void DrawDirectionArrow(const Engine::Vector3& origin, const Engine::Vector3& direction,
                                   const Engine::Vector3& up, float size,
                                   std::optional<Engine::Color> color = std::nullopt);
};

}  // namespace Quilo
