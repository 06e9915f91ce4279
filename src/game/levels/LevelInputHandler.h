#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace Game::Scripts::Levels {

// Gas and turn values kept within their bounds, for binding in the scene; nothing reads them.
class LevelInputHandler : public Engine::Behaviour {
public:
    // Editor fields: (min, max).
    Engine::Vector2 m_gasBounds{-1.0f, 1.0f};
    Engine::Vector2 m_turnBounds{-30.0f, 30.0f};

    float currentGas() const { return m_currentGas; }
    float currentTurn() const { return m_currentTurn; }

    void AddGas(float delta);
    void SetGas(float value);
    void AddTurn(float delta);
    void SetTurn(float value);

private:
    float m_currentGas = 0.0f;
    float m_currentTurn = 0.0f;
};

}  // namespace Game::Scripts::Levels
