#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Renderer;
}

namespace Content::Models {

// Shows each lamp's glowing mesh exactly while one of its lights is on, so lamps follow whatever switches or
// blinks the Light components.
class LampVisual : public Engine::Behaviour {
public:
    struct Lamp {
        std::vector<Engine::Ref<Engine::Behaviour>> lights;
        Engine::Ref<Engine::Renderer> renderer;
    };
    std::vector<Lamp> m_lamps;

    // Applies the lights' state now; LateUpdate does it every frame.
    void Apply();
    void LateUpdate() override { Apply(); }
};

}  // namespace Content::Models
