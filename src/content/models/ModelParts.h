#pragma once
#include <memory>

#include "content/models/MeshBuilder.h"

namespace Content::Models {

// A square bar from one point to another (frame tubes, forks, limbs).
void Strut(MeshBuilder& builder, const Engine::Vector3& from, const Engine::Vector3& to, float thickness,
           const Engine::Color& color, int32_t submesh = 0);

// Unlit, white, so a lamp shows its vertex colour at full strength whatever the light: the glow of a lamp
// that is on. Shared by every lamp.
std::shared_ptr<Engine::Material> LampMaterial();
// The lit material showing vertex colours that every vehicle body shares.
std::shared_ptr<Engine::Material> PaintMaterial();
// Additive orange particles: sparks glow over what is behind them.
std::shared_ptr<Engine::Material> SparkMaterial();

}  // namespace Content::Models
