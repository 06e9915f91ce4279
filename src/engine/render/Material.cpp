/*
 * Answers lookups from maps keyed by property name, with a fallback where nothing was set, and
 * consults the shader for the render queue and the declared names.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace Engine {

std::shared_ptr<Material> Material::Create(const std::string& shaderName, const Engine::Color& color) {
    const Engine::Shader* shader = Engine::Shader::Find(shaderName);
    // Find gives null for an unknown name, so the lit shader is looked up in its place.
    auto material = std::make_shared<Material>(shader ? shader : Engine::Shader::Find(Engine::Shader::kLit));
    material->SetColor(color);
    return material;
}

bool Material::HasProperty(const std::string& name) const {
    if (shader_ && shader_->HasProperty(name)) return true;
    return std::find(properties_.begin(), properties_.end(), name) != properties_.end();
}

Engine::Color Material::GetColor(const std::string& name) const {
    auto it = vectors_.find(name);
    if (it == vectors_.end()) return name == "_Color" ? Color::White() : Engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    return {it->second.x, it->second.y, it->second.z, it->second.w};
}

Texture* Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.Get();
}

void Material::SetTexture(const std::string& name, Texture* texture) {
    // Null removes the entry rather than storing an empty reference, so the name reads as never
    // set.
    if (texture)
        textures_[name] = Ref<Texture>(texture);
    else
        textures_.erase(name);
}

int32_t Material::GetRenderQueue() const {
    // The optional tells a queue set to 0 from one never set, so 0 still overrides the shader.
    if (renderQueue_) return *renderQueue_;
    return shader_ ? shader_->DefaultRenderQueue() : static_cast<int32_t>(RenderQueue::Geometry);
}

void Material::EnableKeyword(const std::string& keyword) {
    // Adding only when absent keeps each keyword in the list once.
    if (!IsKeywordEnabled(keyword)) keywords_.push_back(keyword);
}

void Material::DisableKeyword(const std::string& keyword) { std::erase(keywords_, keyword); }

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace Engine
