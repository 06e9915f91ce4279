#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"

namespace Game::Scripts::Levels {

// Editor tool: a brake force from the distances and the speed difference.
class Tester : public Engine::Behaviour {
public:
    Engine::AnimationCurve m_curve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float m_brakeDistance = 1.0f;
    float m_distance = 3.0f;
    float m_speedFront = 30.0f;
    float m_speedBack = 40.0f;
    float m_brakeForce = 0.0f;

    float Evaluate() const;
    // The editor's edit hook.
    void OnValidate() { m_brakeForce = Evaluate(); }
};

}  // namespace Game::Scripts::Levels
