#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Camera;
}

namespace Tavro {

// Places its object in world space against an edge or the centre of the screen seen by an orthographic camera.
class Alignment : public Engine::Behaviour {
public:
    enum class vAlignment : int32_t { none = 0, top = 1, center = 2, bottom = 3, centerRelative = 4 };
    enum class hAlignment : int32_t { none = 0, left = 1, center = 2, right = 3, centerRelative = 4 };

    bool awakeApply = true;  // apply when created; else before the first frame
    bool relative = false;   // Obsoleted! Use Aligment.centerRelative each axis instead!
    vAlignment vAlign = vAlignment::none;
    hAlignment hAlign = hAlignment::none;
    float xOffset = 0.0f;  // world units; with centerRelative a fraction of the half screen (1 = the edge)
    float yOffset = 0.0f;

    void SetAlignment();

    // A null camera stands for GetScreen::FindCamera(). z stays current.z.
    static Engine::Vector3 CalculatePosition(const Engine::Vector3& current, Engine::Camera* mainCamera,
                                             hAlignment horizontal, vAlignment vertical, float xOffset,
                                             float yOffset);
    // The offsets that CalculatePosition would need to produce position.
    static Engine::Vector2 CalculateOffsetForPosition(const Engine::Vector3& position, Engine::Camera* mainCamera,
                                                      hAlignment horizontal, vAlignment vertical);

    [[deprecated("Deprecated! Can be removed. Use CalculateOffsetForPosition instead.")]] void GetRelativePosition();

    void Awake() override;
    void Start() override;
};

}  // namespace Tavro
