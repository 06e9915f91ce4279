#pragma once
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/statemachinemodule/IStateWithIdentifier.h"

namespace Game::Scripts::StateMachineModule {

// States keyed by identifier; Enter exits the current state and enters the first state carrying the identifier,
// also when that is the current one. The machine does not own its states; a state that is an engine object
// counts as absent once destroyed.
template <class T>
class StateMachineWithIdentifier {
public:
    explicit StateMachineWithIdentifier(const std::vector<IStateWithIdentifier<T>*>& states) {
        _states.reserve(states.size());
        for (auto* state : states) _states.push_back(Slot::Of(state));
    }

    // The target is looked up first: an identifier no state carries throws std::invalid_argument and leaves the
    // current state entered.
    void Enter(const T& identifier) {
        const Slot* next = nullptr;
        for (const auto& slot : _states) {
            if (slot.Get() && slot.state->Identifier() == identifier) {
                next = &slot;
                break;
            }
        }
        if (!next) throw std::invalid_argument("StateMachineWithIdentifier: no state carries the identifier");
        if (auto* current = _currentState.Get()) current->Exit();
        _currentState = *next;
        _currentState.state->Enter();
    }

private:
    struct Slot {
        IStateWithIdentifier<T>* state = nullptr;
        std::shared_ptr<Engine::ObjectLife> life;  // set when the state is an engine object

        static Slot Of(IStateWithIdentifier<T>* state) {
            Slot slot{state, nullptr};
            if (auto* object = dynamic_cast<Engine::Object*>(state)) slot.life = object->Life();
            return slot;
        }
        IStateWithIdentifier<T>* Get() const { return (!life || life->alive) ? state : nullptr; }
    };

    std::vector<Slot> _states;
    Slot _currentState;
};

}  // namespace Game::Scripts::StateMachineModule
