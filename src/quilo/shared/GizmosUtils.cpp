/*
 * Builds crosses and arrows out of single debug lines. The cross overloads without a rotation pass
 * the identity to the rotated ones, and the 3D cross is the 2D cross plus a line along the rotated
 * Z axis. A direction arrow is one flat outline drawn twice, in two planes that share the arrow's
 * axis.
 */
#include "quilo/shared/GizmosUtils.h"

#include "engine/debug/Gizmos.h"

namespace Quilo {

using Engine::Gizmos;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

// The axis reaches out to both sides, so a cross of size 1 spans 2 units.
void Line(const Vector3& p, const Vector3& axis) { Gizmos::DrawLine(p + axis, p - axis); }

// One flat arrow: the first side in `color`, the second in `saved`.
void DrawFlatArrow(const Vector3& origin, const Vector3& d, const Vector3& half, const Engine::Color& color,
                   const Engine::Color& saved) {
    // For a unit direction and up at right angles and size 4, the head starts at 3, the tip is at
    // 4, the head's half width is 0.6 and the shaft's 0.18.
    const Vector3 base = origin + d * 0.75f;
    const Vector3 tip = origin + d;
    const Vector3 shaft = half * 0.3f;
    Gizmos::SetColor(color);
    Gizmos::DrawLine(origin + shaft, base + shaft);
    // The tail is closed once, with the first side, so that side has four lines and the second
    // three.
    Gizmos::DrawLine(origin + shaft, origin - shaft);
    Gizmos::DrawLine(base + half, base + shaft);
    Gizmos::DrawLine(tip, base + half);
    Gizmos::SetColor(saved);
    Gizmos::DrawLine(origin - shaft, base - shaft);
    Gizmos::DrawLine(base - half, base - shaft);
    Gizmos::DrawLine(tip, base - half);
}

}  // namespace

void GizmosUtils::DrawCross(const Vector3& position, float size) {
    DrawCross(position, Quaternion::Identity(), size);
}

void GizmosUtils::DrawCross(const Vector3& position, const Quaternion& rotation, float size) {
    DrawCross2D(position, rotation, size);
    Line(position, rotation * Vector3(0.0f, 0.0f, size));
}

void GizmosUtils::DrawCross2D(const Vector3& position, float size) {
    DrawCross2D(position, Quaternion::Identity(), size);
}

void GizmosUtils::DrawCross2D(const Vector3& position, const Quaternion& rotation, float size) {
    Line(position, rotation * Vector3(size, 0.0f, 0.0f));
    Line(position, rotation * Vector3(0.0f, size, 0.0f));
}

void GizmosUtils::DrawDirectionArrow(const Vector3& origin, const Vector3& direction, const Vector3& up, float size,
                                     std::optional<Engine::Color> color) {
    // Read before the first arrow changes it; each arrow ends by setting it again.
    const Engine::Color saved = Gizmos::color();
    const Vector3 d = direction * size;
    DrawFlatArrow(origin, d, up * size * 0.15f, color.value_or(Engine::Color(0.0f, 1.0f, 0.0f, 1.0f)), saved);
    // The cross product turns the second arrow out of the first one's plane. If up is parallel to
    // direction it is zero, and this arrow shrinks to a plain line.
    DrawFlatArrow(origin, d, Vector3::Cross(up, direction) * size * 0.15f,
                  color.value_or(Engine::Color(1.0f, 0.0f, 0.0f, 1.0f)), saved);
}

}  // namespace Quilo
