/*
 * Looks up built-in shaders by name in a fixed table and keeps the set of globally enabled
 * keywords. The keywords are one state shared by the whole program, separate from the shader
 * objects. Changing a keyword therefore leaves the table untouched.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <array>
#include <set>

namespace Engine {
namespace {
// A set holds each keyword once, so enabling one twice and disabling it once leaves it off.
std::set<std::string>& Keywords() {
    static std::set<std::string> keywords;
    return keywords;
}
}  // namespace

const Shader* Shader::Find(const std::string& name) {
    // Built on the first call and kept until the program exits, so callers may hold the returned
    // pointers without owning them, and equal names give equal pointers.
    static const std::array<Shader, 6> builtIn{
        Shader(kLit, ShaderKind::Lit, static_cast<int32_t>(RenderQueue::Geometry),
               {"_Color", "_MainTex", "_EmissionColor", "_Glossiness"}),
        Shader(kUnlit, ShaderKind::Unlit, static_cast<int32_t>(RenderQueue::Geometry), {"_Color", "_MainTex"}),
        Shader(kTransparent, ShaderKind::Transparent, static_cast<int32_t>(RenderQueue::Transparent),
               {"_Color", "_MainTex", "_EmissionColor"}),
        Shader(kParticles, ShaderKind::Particles, static_cast<int32_t>(RenderQueue::Transparent),
               {"_Color", "_MainTex", "_Additive"}),
        Shader(kSky, ShaderKind::Sky, static_cast<int32_t>(RenderQueue::Background),
               {"_SkyColor", "_HorizonColor", "_GroundColor"}),
        Shader(kUI, ShaderKind::UI, static_cast<int32_t>(RenderQueue::Overlay), {"_Color", "_MainTex"}),
    };
    // Matches the whole name, case included.
    for (const auto& s : builtIn)
        if (s.name_ == name) return &s;
    return nullptr;
}

bool Shader::HasProperty(const std::string& name) const {
    return std::find(properties_.begin(), properties_.end(), name) != properties_.end();
}

void Shader::EnableKeyword(const std::string& keyword) { Keywords().insert(keyword); }
void Shader::DisableKeyword(const std::string& keyword) { Keywords().erase(keyword); }
bool Shader::IsKeywordEnabled(const std::string& keyword) { return Keywords().contains(keyword); }
// Returns a copy in the set's ascending order, unaffected by later keyword changes.
std::vector<std::string> Shader::EnabledGlobalKeywords() { return {Keywords().begin(), Keywords().end()}; }
void Shader::ResetForTests() { Keywords().clear(); }

}  // namespace Engine
