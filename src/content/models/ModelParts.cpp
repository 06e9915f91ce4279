/*
 * Adds a bar primitive on top of the mesh builder and hands out three common materials. Each
 * material is created on its first request and then kept, so a change made through one returned
 * pointer shows on everything using it.
 */
#include "content/models/ModelParts.h"

#include <cmath>

#include "engine/render/Shader.h"

namespace Content::Models {

using Engine::Vector3;

void Strut(MeshBuilder& builder, const Vector3& from, const Vector3& to, float thickness, const Engine::Color& color,
           int32_t submesh) {
    const Vector3 along = to - from;
    const float length = along.Magnitude();
    // Points this close give no usable direction, so no bar is added.
    if (length < 1e-4f) return;
    // Up cannot fix the roll of a bar nearly parallel to it, so within about 8 degrees of vertical
    // Z takes over.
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

std::shared_ptr<Engine::Material> SparkMaterial() {
    static const std::shared_ptr<Engine::Material> material = [] {
        auto m = Engine::Material::Create(Engine::Shader::kParticles, Engine::Color(1.0f, 0.55f, 0.15f));
        m->SetFloat("_Additive", 1.0f);
        return m;
    }();
    return material;
}

}  // namespace Content::Models
