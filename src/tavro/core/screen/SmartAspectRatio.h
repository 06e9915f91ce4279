#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Tavro {

// Adapts the orthographic size of its camera, once when created, to screens whose proportions differ from the
// default aspect; then removes itself. On a screen of the default aspect it stays and does nothing.
class SmartAspectRatio : public Engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -50;

    struct Aspect {
        int32_t x = 0;
        int32_t y = 0;
        // 0 keeps the orthographic size, 2 keeps the visible width of the default aspect, 1 lies in between.
        float type = 0.0f;
        Aspect() = default;
        Aspect(int32_t x_, int32_t y_, float fraction) : x(x_), y(y_), type(fraction) {}
    };

    int32_t defaultAspectX = 16;
    int32_t defaultAspectY = 9;
    std::vector<Aspect> aspects = DefaultAspects();  // the first whose proportion the screen reaches is chosen

    static float SizeForAspect(float size, float aspect, float fraction, float defaultAspect);

    void Awake() override;

private:
    static std::vector<Aspect> DefaultAspects();
};

}  // namespace Tavro
