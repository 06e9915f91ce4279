#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace Engine {

enum class LightType : int32_t { Spot = 0, Directional = 1, Point = 2, Area = 3 };

enum class LightShadows : int32_t { None = 0, Hard = 1, Soft = 2 };

// A light in the scene. It lights from its object's position along the object's forward axis (spot and
// directional lights). The pipeline lights each view with the brightest directional light as the sun and
// the nearest point and spot lights in view.
class Light : public Behaviour {
public:
    ~Light() override;

    // The enabled lights, in the order they were enabled.
    static std::vector<Light*> AllLights();
    static int32_t AllLightsCount();

    LightType Type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    Engine::Color Color() const { return color_; }
    void SetColor(const Engine::Color& color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity);  // NaN and negative values become 0
    float Range() const { return range_; }  // world units; point and spot lights
    void SetRange(float range);              // NaN and negative values become 0
    // The full cone of a spot light, degrees; clamped to 1..179 (NaN becomes the default).
    float SpotAngle() const { return spotAngle_; }
    void SetSpotAngle(float degrees);
    LightShadows Shadows() const { return shadows_; }
    void SetShadows(LightShadows shadows) { shadows_ = shadows; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct RenderPipelineAccess;  // the render loop
    static const std::vector<Light*>& Listed();

    LightType type_ = LightType::Point;
    Engine::Color color_ = Engine::Color::White();
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
    LightShadows shadows_ = LightShadows::None;
};

}  // namespace Engine
