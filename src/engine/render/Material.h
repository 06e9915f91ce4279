#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {

// A shader with its inputs, by property name. Colours and vectors share one store (a colour reads back as
// its vector). Textures are held weakly: a destroyed texture reads as none.
class Material : public Object {
public:
    // A material of the named built-in shader; the lit one for an unknown name.
    static std::shared_ptr<Material> Create(const std::string& shaderName, const Engine::Color& color = Color::White());

    // properties: the names the material's shader declares, for materials without a built-in shader.
    explicit Material(std::vector<std::string> properties = {}) : properties_(std::move(properties)) {}
    explicit Material(const Engine::Shader* shader) : shader_(shader) {}

    // Null for a material made from a property list.
    const Engine::Shader* GetShader() const { return shader_; }
    void SetShader(const Engine::Shader* shader) { shader_ = shader; }
    // The shader's property or one of the listed ones.
    bool HasProperty(const std::string& name) const;

    // Zero for a property never set.
    Vector4 GetVector(const std::string& name) const {
        auto it = vectors_.find(name);
        return it == vectors_.end() ? Vector4::Zero() : it->second;
    }
    void SetVector(const std::string& name, const Vector4& value) { vectors_[name] = value; }
    bool HasValue(const std::string& name) const { return vectors_.contains(name); }
    // White for "_Color" never set, else clear black for a colour never set.
    Engine::Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Engine::Color& value) {
        vectors_[name] = Vector4(value.r, value.g, value.b, value.a);
    }
    float GetFloat(const std::string& name) const { return GetVector(name).x; }
    void SetFloat(const std::string& name, float value) { vectors_[name] = Vector4(value, 0.0f, 0.0f, 0.0f); }
    Texture* GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, Texture* texture);

    // "_Color" and "_MainTex".
    Engine::Color color() const { return GetColor("_Color"); }
    void SetColor(const Engine::Color& value) { SetColor("_Color", value); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

    // The shader's queue unless set.
    int32_t GetRenderQueue() const;
    void SetRenderQueue(int32_t queue) { renderQueue_ = queue; }

    // Material keywords switch shader variants ("_EMISSION") for this material only.
    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;

private:
    const Engine::Shader* shader_ = nullptr;
    std::vector<std::string> properties_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, Ref<Texture>> textures_;
    std::optional<int32_t> renderQueue_;
    std::vector<std::string> keywords_;
};

}  // namespace Engine
