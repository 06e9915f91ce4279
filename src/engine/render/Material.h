#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector4.h"

namespace Engine {

// The inputs of a shader, by property name. Nothing draws yet.
// PENDING(Renderer): the shader that declares the properties, and property ids.
class Material : public Object {
public:
    // properties: the names the material's shader declares.
    explicit Material(std::vector<std::string> properties = {}) : properties_(std::move(properties)) {}

    bool HasProperty(const std::string& name) const {
        for (const auto& p : properties_)
            if (p == name) return true;
        return false;
    }
    // Zero for a property never set.
    Vector4 GetVector(const std::string& name) const {
        auto it = vectors_.find(name);
        return it == vectors_.end() ? Vector4::Zero() : it->second;
    }
    void SetVector(const std::string& name, const Vector4& value) { vectors_[name] = value; }

private:
    std::vector<std::string> properties_;
    std::map<std::string, Vector4> vectors_;
};

}  // namespace Engine
