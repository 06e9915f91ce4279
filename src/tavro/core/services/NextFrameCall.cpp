/*
 * Collects actions from any thread and runs them on the main thread from the agent's Update. Add
 * and AddOneTimeCall validate an action, append it to queue under the lock and raise pending.
 * Drain moves the waiting actions into buffer under the same lock and runs them after releasing
 * it, so a slow action does not block threads that want to add.
 */
#include "tavro/core/services/NextFrameCall.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "tavro/core/Utils.h"
#include "tavro/core/utility/EditorBridge.h"

namespace Tavro {
namespace {
constexpr const char* kPrefix = "NextFrameCall";

// One instance, so that every request compares equal to the one waiting.
const NextFrameCall::Call& SavePrefsCall() {
    static const NextFrameCall::Call call = [] { Engine::Prefs::Save(); };
    return call;
}
}  // namespace

std::vector<NextFrameCall::Call> NextFrameCall::MakeList() {
    std::vector<Call> list;
    list.reserve(8);
    return list;
}

// True tells the caller not to queue the action, which does not always mean that it is dropped: in
// the editor outside play mode it is handed to the editor's delayed call instead.
bool NextFrameCall::ValidateCall(const Call& action) {
    if (!action) {
        Engine::Log::Error("NextFrameCall Please remove call to empty Action");
        return true;
    }
    if (Utility::EditorBridge::isEditor() && !Utility::EditorBridge::isPlaying()) {
        Utility::EditorBridge::DelayCallIfNotPlaying([action] { action(); });
        return true;
    }
    // C++ keeps no method names, so the debug line can only tell member bindings from other callables.
    if (debugMode.load())
        Engine::Log::Info(action.Target() ? "NextFrameCall added a member call" : "NextFrameCall added a call");
    return false;
}

void NextFrameCall::EnsureAgent() {
    // A failure to set up the agent is logged rather than thrown at the caller; the action is
    // already in the queue and stays there.
    try {
        CheckAgent();
    } catch (...) {
        Utils::LogException(std::current_exception(), kPrefix);
    }
}

void NextFrameCall::Add(Call action) {
    if (ValidateCall(action)) return;
    {
        std::lock_guard<std::recursive_mutex> guard(queueLock);
        queue.push_back(std::move(action));
        pending.store(true);
    }
    EnsureAgent();
}

void NextFrameCall::AddOneTimeCall(Call action) {
    if (ValidateCall(action)) return;
    // Held across both the search and the insertion, so two threads cannot each miss the other's
    // equal action and add it twice. Contains locks again on the same thread, which is why the
    // mutex is recursive.
    std::lock_guard<std::recursive_mutex> guard(queueLock);
    if (Contains(action)) return;
    queue.push_back(std::move(action));
    pending.store(true);
    EnsureAgent();
}

bool NextFrameCall::Contains(const Call& action) {
    std::lock_guard<std::recursive_mutex> guard(queueLock);
    return std::find(queue.begin(), queue.end(), action) != queue.end();
}

void NextFrameCall::SavePrefs() { AddOneTimeCall(SavePrefsCall()); }

void NextFrameCall::OnEnable() {
    if (Utility::EditorBridge::isEditor())
        debugMode.store(Utility::EditorBridge::GetBoolEditorPrefs(debugModePref, false));
}

void NextFrameCall::Update() {
    // A second instance is on its way out; the queue drains once per frame.
    if (Instance() == this) Drain();
}

void NextFrameCall::Drain() {
    // Checked without the lock, so a frame with nothing waiting costs one atomic read.
    if (!pending.load()) return;
    {
        std::lock_guard<std::recursive_mutex> guard(queueLock);
        if (queue.empty()) return;
        buffer.insert(buffer.end(), std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
        queue.clear();
        pending.store(false);
    }
    // An action added from here goes to queue, never to buffer, so the iteration stays valid. With
    // A and B in buffer, a C added by A runs after B, in the next drain.
    for (const Call& action : buffer) {
        try {
            action();
        } catch (...) {
            Utils::LogException(std::current_exception(), kPrefix);
        }
    }
    buffer.clear();
}

void NextFrameCall::ResetForTests() {
    std::lock_guard<std::recursive_mutex> guard(queueLock);
    queue.clear();
    buffer.clear();
    pending.store(false);
    debugMode.store(false);
}

}  // namespace Tavro
