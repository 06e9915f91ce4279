#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Game::Scripts::UI {

// Cycles an image's colour through a list of colours, one tween per step, for as long as it stays enabled.
class RGBColorAnimation : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<Engine::Image> m_image;  // required
    float m_animationTime = 3.0f;        // seconds per step, at least 0
    Engine::Ease m_ease = Engine::Ease::InOutSine;
    bool m_startOnAwake = false;
    // At least one colour.
    std::vector<Engine::Color> m_colors{
        {1.0f, 0.0f, 0.0f, 1.0f},         {1.0f, 0.92156863f, 0.015686275f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f},
        {0.0f, 1.0f, 1.0f, 1.0f},         {0.0f, 0.0f, 1.0f, 1.0f},                 {1.0f, 0.0f, 1.0f, 1.0f},
    };

    // Shows the colour of the last step started (the first colour at first) and cycles on from it; does
    // nothing while the cycle runs.
    void StartCycle();
    void NextStep();

    void Start() override;
    void OnDisable() override;

private:
    void StopCycle();

    Engine::Tween m_animationTween;
    int32_t m_colorIndex = 0;  // the colour of the last step started
};

}  // namespace Game::Scripts::UI
