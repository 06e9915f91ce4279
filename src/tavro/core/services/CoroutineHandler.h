#pragma once
#include <functional>
#include <memory>
#include <variant>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/Action.h"
#include "engine/routines/Routine.h"
#include "tavro/core/services/AgentObject.h"

namespace Tavro {

// Hosts for routines: the persistent agent, which lives for the whole run, and the scene host
// "CoroutineOnScene", which ends with the scene it was made in. Main thread only.
class CoroutineHandler : public AgentObject<CoroutineHandler> {
public:
    // The scene host's component.
    class ForThisScene : public Engine::Behaviour {
    public:
        void OnDestroy() override;
    };

    // Waits while the real (unscaled) time is below waitTime, which is set delay seconds ahead at
    // construction and by Reset.
    class WaitRealtime : public Engine::YieldInstruction {
    public:
        explicit WaitRealtime(float delay);
        bool KeepWaiting() override;
        void Reset();

        double waitTime = 0;
        float delay = 0;
    };

    // What a Wait waits for. A routine is given as a maker, so that every wait runs a fresh one.
    using Instruction = std::variant<Engine::WaitSeconds, Engine::WaitRealSeconds, Engine::FixedStep, Engine::NextFrame,
                                     Engine::EndOfFrame, std::shared_ptr<Engine::YieldInstruction>,
                                     std::function<Engine::Routine()>>;

    // A routine that waits for the instruction, then calls the callback; when repeating, it waits again
    // after every call. A failing callback is logged and the routine goes on.
    class Wait {
    public:
        Wait(Instruction instruction, Engine::Action<> callback, bool repeating = false);
        // Scaled game time, or real time with realtime.
        Wait(float delay, Engine::Action<> callback, bool repeating = false, bool realtime = false);

        operator Engine::Routine() &&;  // NOLINT: reads as the routine it is

        Instruction instruction;
        Engine::Action<> callback;
        bool repeating = false;
        bool callAction = false;

    private:
        static Engine::Routine Run(Wait self);
        static Engine::Routine AwaitInstruction(Instruction& instruction);
        static void ResetInstruction(Instruction& instruction);
    };

    // On the scene host with bindOnScene, else on the persistent agent; either is made when missing.
    static Engine::RoutineHandle Start(Engine::Routine routine, bool bindOnScene = false);
    // A Wait for the instruction and callback; bound to the scene unless told otherwise.
    static Engine::RoutineHandle Start(Instruction instruction, Engine::Action<> callback, bool bindOnScene = true,
                                       bool repeating = false);
    static Engine::RoutineHandle StartOnScene(Engine::Routine routine) { return Start(std::move(routine), true); }
    // Stops the routine on whichever host runs it; nothing for an empty handle.
    static void Stop(const Engine::RoutineHandle& handle);
    static void StopAllOnScene();
    static Wait InstructionCallback(Instruction instruction, Engine::Action<> callback, bool repeating);

    // The scene host, or null.
    static ForThisScene* SceneHost() { return sceneHost.Get(); }

private:
    static ForThisScene* EnsureSceneHost();

    static inline Engine::Ref<ForThisScene> sceneHost;
};

}  // namespace Tavro
