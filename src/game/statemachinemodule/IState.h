/*
 * Declares the entry and exit hooks that a state implements.
 */
#pragma once

namespace Game::Scripts::StateMachineModule {

class IState {
public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
};

}  // namespace Game::Scripts::StateMachineModule
