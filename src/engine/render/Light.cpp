#include "engine/render/Light.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace Engine {
namespace {
std::vector<Light*>& EnabledLights() {
    static std::vector<Light*> lights;  // in the order they were enabled
    return lights;
}
}  // namespace

Light::~Light() { std::erase(EnabledLights(), this); }

void Light::OnEnable() {
    auto& lights = EnabledLights();
    if (std::find(lights.begin(), lights.end(), this) == lights.end()) lights.push_back(this);
}

void Light::OnDisable() { std::erase(EnabledLights(), this); }

std::vector<Light*> Light::AllLights() { return EnabledLights(); }
int32_t Light::AllLightsCount() { return static_cast<int32_t>(EnabledLights().size()); }

void Light::SetIntensity(float intensity) { intensity_ = Mathf::NonNegative(intensity); }
void Light::SetRange(float range) { range_ = Mathf::NonNegative(range); }

}  // namespace Engine
