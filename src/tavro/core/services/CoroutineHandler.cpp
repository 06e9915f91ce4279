/*
 * Runs routines on one of two hosts and builds the wait-then-call routines they run. Start picks
 * the host, makes it if needed and hands the routine over; the overload taking an Instruction
 * first wraps it in a Wait. Converting a Wait to a Routine moves it into Run, which alternates
 * between AwaitInstruction and the callback. The scene host is tracked in sceneHost, the
 * persistent one in the agent slot.
 */
#include "tavro/core/services/CoroutineHandler.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tavro/core/Utils.h"
#include "tavro/core/utility/EditorBridge.h"

namespace Tavro {

void CoroutineHandler::ForThisScene::OnDestroy() {
    // Clears the reference only when it names this component, so the end of another ForThisScene
    // leaves the current host registered.
    if (sceneHost.Raw() == this) sceneHost.Reset();
}

CoroutineHandler::WaitRealtime::WaitRealtime(float delay_) : delay(delay_) { Reset(); }

bool CoroutineHandler::WaitRealtime::KeepWaiting() { return Engine::Time::RealtimeSinceStartupAsDouble() < waitTime; }

void CoroutineHandler::WaitRealtime::Reset() { waitTime = Engine::Time::RealtimeSinceStartupAsDouble() + delay; }

CoroutineHandler::Wait::Wait(Instruction instruction_, Engine::Action<> callback_, bool repeating_)
    : instruction(std::move(instruction_)), callback(std::move(callback_)), repeating(repeating_) {}

// The deadline of a real-time wait is set here, not when the routine starts: built at second 10
// with a delay of 3, it is due at 13 even if started at 12.
CoroutineHandler::Wait::Wait(float delay, Engine::Action<> callback_, bool repeating_, bool realtime)
    : instruction(realtime ? Instruction(std::make_shared<WaitRealtime>(delay))
                           : Instruction(Engine::WaitSeconds(delay))),
      callback(std::move(callback_)),
      repeating(repeating_) {}

CoroutineHandler::Wait::operator Engine::Routine() && { return Run(std::move(*this)); }

// Taking the Wait by value keeps it in the coroutine's own frame; a reference would dangle once
// the caller's temporary is gone.
Engine::Routine CoroutineHandler::Wait::Run(Wait self) {
    self.callAction = true;
    co_await AwaitInstruction(self.instruction);
    for (;;) {
        try {
            self.callback();
        } catch (...) {
            Utils::LogException(std::current_exception(), "CoroutineHandler");
        }
        if (!self.repeating) co_return;
        // The deadline of a WaitRealtime has passed by now, so without this every later wait on it
        // would end at once.
        ResetInstruction(self.instruction);
        co_await AwaitInstruction(self.instruction);
    }
}

// The plain alternatives are built anew for each wait and a maker is called again, so only the
// shared custom instruction carries state from one wait to the next. A null pointer or an empty
// maker awaits nothing.
Engine::Routine CoroutineHandler::Wait::AwaitInstruction(Instruction& instruction) {
    if (auto* seconds = std::get_if<Engine::WaitSeconds>(&instruction)) {
        co_await Engine::WaitSeconds(seconds->seconds);
    } else if (auto* real = std::get_if<Engine::WaitRealSeconds>(&instruction)) {
        co_await Engine::WaitRealSeconds(real->seconds);
    } else if (std::holds_alternative<Engine::FixedStep>(instruction)) {
        co_await Engine::FixedStep{};
    } else if (std::holds_alternative<Engine::NextFrame>(instruction)) {
        co_await Engine::NextFrame{};
    } else if (std::holds_alternative<Engine::EndOfFrame>(instruction)) {
        co_await Engine::EndOfFrame{};
    } else if (auto* custom = std::get_if<std::shared_ptr<Engine::YieldInstruction>>(&instruction)) {
        if (*custom) co_await Engine::WaitFor(*custom);
    } else if (auto* maker = std::get_if<std::function<Engine::Routine()>>(&instruction)) {
        if (*maker) co_await (*maker)();
    }
}

void CoroutineHandler::Wait::ResetInstruction(Instruction& instruction) {
    auto* custom = std::get_if<std::shared_ptr<Engine::YieldInstruction>>(&instruction);
    if (!custom) return;
    if (auto* realtime = dynamic_cast<WaitRealtime*>(custom->get())) realtime->Reset();
}

CoroutineHandler::ForThisScene* CoroutineHandler::EnsureSceneHost() {
    if (!sceneHost) {
        auto* go = Engine::GameObject::Create("CoroutineOnScene");
        sceneHost = go->AddComponent<ForThisScene>();
    }
    return sceneHost.Get();
}

Engine::RoutineHandle CoroutineHandler::Start(Engine::Routine routine, bool bindOnScene) {
    // Outside play mode the editor bridge takes the routine and the caller gets an empty handle,
    // which Stop ignores.
    if (Utility::EditorBridge::isEditor() && !Utility::EditorBridge::isPlaying()) {
        Utility::EditorBridge::StartCoroutineIfNotPlaying(routine);
        return {};
    }
    Engine::Behaviour* host = nullptr;
    if (bindOnScene) {
        host = EnsureSceneHost();
    } else {
        CheckAgent();
        host = Instance();
    }
    return host->StartRoutine(std::move(routine));
}

Engine::RoutineHandle CoroutineHandler::Start(Instruction instruction, Engine::Action<> callback, bool bindOnScene,
                                              bool repeating) {
    return Start(Wait(std::move(instruction), std::move(callback), repeating), bindOnScene);
}

void CoroutineHandler::Stop(const Engine::RoutineHandle& handle) {
    if (!handle) return;
    // Both hosts are asked, because no record is kept here of which one took the routine. Neither
    // is created just to stop something.
    if (auto* agent = Instance()) agent->StopRoutine(handle);
    if (auto* host = sceneHost.Get()) host->StopRoutine(handle);
}

void CoroutineHandler::StopAllOnScene() {
    // Routines on the persistent agent keep running.
    if (auto* host = sceneHost.Get()) host->StopAllRoutines();
}

CoroutineHandler::Wait CoroutineHandler::InstructionCallback(Instruction instruction, Engine::Action<> callback,
                                                            bool repeating) {
    return Wait(std::move(instruction), std::move(callback), repeating);
}

}  // namespace Tavro
