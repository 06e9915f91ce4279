/*
 * Runs a factory-made routine on the owner and records its completion in a shared state.
 */
#include "game/utils/CoroutineHandler.h"

#include <stdexcept>
#include <utility>

namespace Game::Scripts {

CoroutineHandler::CoroutineHandler(Engine::Behaviour* owner, Factory coroutineFactory)
    : _owner(owner), _coroutineFactory(std::move(coroutineFactory)) {
    if (!owner) throw std::invalid_argument("CoroutineHandler: owner is missing");
    if (!_coroutineFactory) throw std::invalid_argument("CoroutineHandler: coroutineFactory is missing");
    SetLivenessOwner(owner);  // the handler lives in its owner: a wait on it ends its reads with the owner
}

void CoroutineHandler::StartCoroutine() {
    // Each run shares one state, so an earlier run left going could mark the new one as done.
    StopCoroutine();
    _state->isDone = false;
    if (auto* owner = _owner.Get()) _runningCoroutine = owner->StartRoutine(Run(_state, _coroutineFactory));
}

void CoroutineHandler::StopCoroutine() {
    if (!_runningCoroutine) return;
    if (auto* owner = _owner.Get()) owner->StopRoutine(_runningCoroutine);
    _runningCoroutine = {};
}

// Static and given its own copies, so it never reads the handler. A run stopped midway does not
// reach the last line, and isDone stays false.
Engine::Routine CoroutineHandler::Run(std::shared_ptr<State> state, Factory factory) {
    co_await factory();
    state->isDone = true;
}

}  // namespace Game::Scripts
