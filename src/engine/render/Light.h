#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace Engine {

enum class LightType : int32_t { Spot = 0, Directional = 1, Point = 2, Area = 3 };

enum class LightShadows : int32_t { None = 0, Hard = 1, Soft = 2 };

// A light in the scene. It lights from its object's position along the object's forward axis (spot and
// directional lights).
// PENDING(Renderer): nothing is lit yet; headless the component keeps its state, and the enabled lights are
// listed for the renderer to walk.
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
    LightShadows Shadows() const { return shadows_; }
    void SetShadows(LightShadows shadows) { shadows_ = shadows; }

    void OnEnable() override;
    void OnDisable() override;

private:
    LightType type_ = LightType::Point;
    Engine::Color color_ = Engine::Color::White();
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    LightShadows shadows_ = LightShadows::None;
};

}  // namespace Engine
