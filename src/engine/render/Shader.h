#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// What a built-in shader does; the renderer's programs follow it.
enum class ShaderKind : int32_t {
    Lit,          // the directional light with its shadow, point and spot lights, fog, emission
    Unlit,        // colour times texture, fog
    Transparent,  // lit, alpha-blended, no depth writes, drawn back to front after the opaque objects
    Particles,    // additive or alpha-blended camera-facing quads, vertex colours
    Sky,          // the gradient behind everything
    UI,           // interface geometry: vertex colour times texture
};

// Draw order buckets, lowest first.
enum class RenderQueue : int32_t { Background = 1000, Geometry = 2000, AlphaTest = 2450, Transparent = 3000, Overlay = 4000 };

// A built-in shader, found by name, and the shader-wide state. Global keywords switch variants in every
// shader that declares them.
class Shader {
public:
    static constexpr const char* kLit = "Tavro/Lit";
    static constexpr const char* kUnlit = "Tavro/Unlit";
    static constexpr const char* kTransparent = "Tavro/Transparent";
    static constexpr const char* kParticles = "Tavro/Particles";
    static constexpr const char* kSky = "Tavro/Sky";
    static constexpr const char* kUI = "UI/Default";

    // Null for a name that is no built-in shader.
    static const Shader* Find(const std::string& name);

    const std::string& Name() const { return name_; }
    ShaderKind Kind() const { return kind_; }
    int32_t DefaultRenderQueue() const { return renderQueue_; }
    // The property names it reads ("_Color", "_MainTex", ...).
    const std::vector<std::string>& Properties() const { return properties_; }
    bool HasProperty(const std::string& name) const;

    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(const std::string& keyword);  // case-sensitive
    static std::vector<std::string> EnabledGlobalKeywords();   // sorted

    static void ResetForTests();

private:
    Shader(std::string name, ShaderKind kind, int32_t renderQueue, std::vector<std::string> properties)
        : name_(std::move(name)), kind_(kind), renderQueue_(renderQueue), properties_(std::move(properties)) {}

    std::string name_;
    ShaderKind kind_;
    int32_t renderQueue_;
    std::vector<std::string> properties_;
};

}  // namespace Engine
