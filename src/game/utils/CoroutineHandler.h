#pragma once
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace Game::Scripts {

// A restartable routine on an owner component. Each start runs a fresh routine from the factory; IsDone turns true
// only when a run reaches its end. Routines wait on it with `co_await Engine::WaitFor(handler)`, which resumes
// them once IsDone is true; the handler must outlive such waits.
class CoroutineHandler : public Engine::YieldInstruction {
public:
    using Factory = std::function<Engine::Routine()>;

    // Throws std::invalid_argument for a missing owner or factory.
    CoroutineHandler(Engine::Behaviour* owner, Factory coroutineFactory);
    CoroutineHandler(const CoroutineHandler&) = delete;
    CoroutineHandler& operator=(const CoroutineHandler&) = delete;

    // Stops the running routine, if any, and starts a new one.
    void StartCoroutine();
    // Stops the running routine, if any; IsDone keeps its value.
    void StopCoroutine();
    bool IsDone() const { return _state->isDone; }

    bool KeepWaiting() override { return !IsDone(); }

private:
    struct State {
        bool isDone = false;
    };
    static Engine::Routine Run(std::shared_ptr<State> state, Factory factory);

    Engine::Ref<Engine::Behaviour> _owner;
    Factory _coroutineFactory;
    Engine::RoutineHandle _runningCoroutine;
    // Shared with the running wrapper, which may outlive the handler.
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace Game::Scripts
