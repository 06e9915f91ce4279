/*
 * Keeps one list of enabled lights for the whole program, which OnEnable and OnDisable edit and
 * the static queries read, and bounds the numbers a light is given.
 */
#include "engine/render/Light.h"

#include <cmath>

#include "engine/core/EnabledList.h"
#include "engine/math/Mathf.h"

namespace Engine {
namespace {
EnabledList<Light>& EnabledLights() {
    static EnabledList<Light> lights;
    return lights;
}
}  // namespace

Light::~Light() { EnabledLights().Remove(this); }

void Light::OnEnable() { EnabledLights().Add(this); }
void Light::OnDisable() { EnabledLights().Remove(this); }

const std::vector<Light*>& Light::Listed() { return EnabledLights().Items(); }
// Returns a copy, so the caller may enable or disable lights while walking it, unlike the
// reference from Listed.
std::vector<Light*> Light::AllLights() { return EnabledLights().Items(); }
int32_t Light::AllLightsCount() { return static_cast<int32_t>(EnabledLights().Items().size()); }

void Light::SetIntensity(float intensity) { intensity_ = Mathf::NonNegative(intensity); }
void Light::SetRange(float range) { range_ = Mathf::NonNegative(range); }
void Light::SetSpotAngle(float degrees) { spotAngle_ = std::isnan(degrees) ? 30.0f : Mathf::Clamp(degrees, 1.0f, 179.0f); }

}  // namespace Engine
