#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Camera;
}

namespace Tavro::Utility {

// Places its object in world space against an edge or the centre of the device's safe area (or of the whole
// screen) seen by an orthographic camera.
class SafeAreaAlignment : public Engine::Behaviour {
public:
    enum class vAlignment : int32_t { none = 0, top = 1, center = 2, bottom = 3 };
    enum class hAlignment : int32_t { none = 0, left = 1, center = 2, right = 3 };

    bool awakeApply = true;  // apply when created; else before the first frame
    bool relativeSafeArea = true;
    vAlignment vAlign = vAlignment::none;
    hAlignment hAlign = hAlignment::none;
    float xOffset = 0.0f;  // world units
    float yOffset = 0.0f;

    void SetAlignment();

    // A null camera stands for GetScreen::FindCamera(). z stays current.z.
    static Engine::Vector3 CalculatePosition(const Engine::Vector3& current, Engine::Camera* mainCamera,
                                             hAlignment horizontal, vAlignment vertical, float xOffset,
                                             float yOffset, bool relativeSafeArea);
    // Measured against the whole screen, whatever relativeSafeArea says.
    static Engine::Vector2 CalculateOffsetForPosition(const Engine::Vector3& position, Engine::Camera* mainCamera,
                                                      hAlignment horizontal, vAlignment vertical);

    void Awake() override;
    void Start() override;
};

}  // namespace Tavro::Utility
