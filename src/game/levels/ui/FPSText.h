#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Gradient.h"

namespace Engine {
class Text;
}

namespace Game::Scripts::Levels {

// The mean frame rate over each refresh period, coloured by its share of the screen's refresh rate.
class FPSText : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<Engine::Text> m_text;
    float m_refreshRate = 0.1f;  // seconds
    std::string m_format = "{0:0.0}";
    Engine::Gradient m_colorGradient{
        {{Engine::Color(1.0f, 0.0f, 0.0f, 1.0f), 0.0f},
         {Engine::Color(1.0f, 1.0f, 0.0f, 1.0f), 0.5f},
         {Engine::Color(0.0f, 1.0f, 0.0f, 1.0f), 1.0f}},
        {{1.0f, 0.0f}, {1.0f, 1.0f}}};

    void Awake() override;
    void Update() override;

private:
    std::vector<float> m_frameTimings;  // unscaled seconds since the last refresh
    float m_counter = 0.0f;
};

}  // namespace Game::Scripts::Levels
