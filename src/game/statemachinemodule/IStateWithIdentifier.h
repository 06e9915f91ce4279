/*
 * Adds the identifier that StateMachineWithIdentifier::Enter compares to find its target state.
 */
#pragma once
#include "game/statemachinemodule/IState.h"

namespace Game::Scripts::StateMachineModule {

template <class T>
class IStateWithIdentifier : public IState {
public:
    virtual T Identifier() const = 0;
};

}  // namespace Game::Scripts::StateMachineModule
