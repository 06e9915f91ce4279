#include "content/models/ModelParts.h"

#include <cmath>

namespace Content::Models {

using Engine::Vector3;

void Strut(MeshBuilder& builder, const Vector3& from, const Vector3& to, float thickness, const Engine::Color& color,
           int32_t submesh) {
    const Vector3 along = to - from;
    const float length = along.Magnitude();
    if (length < 1e-4f) return;
    const Vector3 up = std::fabs(along.y) > 0.99f * length ? Vector3::Forward() : Vector3::Up();
    builder.Box({0.5f * (from + to), Engine::Quaternion::LookRotation(along, up)}, {thickness, thickness, length}, color,
                submesh);
}

std::shared_ptr<Engine::Material> LampMaterial() {
    static const std::shared_ptr<Engine::Material> material = UnlitMaterial();
    return material;
}

std::shared_ptr<Engine::Material> PaintMaterial() {
    static const std::shared_ptr<Engine::Material> material = LitMaterial();
    return material;
}

}  // namespace Content::Models
