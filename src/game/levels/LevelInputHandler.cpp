/*
 * Keeps gas and turn within bounds. The Add methods go through the setters, so overshoot is lost:
 * gas 0.9 plus 0.3 gives 1.0, and then -0.3 gives 0.7.
 */
#include "game/levels/LevelInputHandler.h"

#include "engine/math/Mathf.h"

namespace Game::Scripts::Levels {

void LevelInputHandler::AddGas(float delta) { SetGas(m_currentGas + delta); }

void LevelInputHandler::SetGas(float value) { m_currentGas = Engine::Mathf::Clamp(value, m_gasBounds.x, m_gasBounds.y); }

void LevelInputHandler::AddTurn(float delta) { SetTurn(m_currentTurn + delta); }

void LevelInputHandler::SetTurn(float value) {
    m_currentTurn = Engine::Mathf::Clamp(value, m_turnBounds.x, m_turnBounds.y);
}

}  // namespace Game::Scripts::Levels
