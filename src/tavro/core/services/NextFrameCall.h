#pragma once
#include <atomic>
#include <mutex>
#include <vector>

#include "engine/events/Action.h"
#include "tavro/core/services/AgentObject.h"

namespace Tavro {

// The locked queue of actions that the main thread runs once per frame, in the order added; the one entry
// of the framework that other threads may call. An action added before this frame's drain runs in it, one
// added later (also by a running action) in the next frame; an action that throws is logged and the rest
// still run. Preference flushes requested through SavePrefs are coalesced to one per drain.
class NextFrameCall : public AgentObject<NextFrameCall> {
public:
    using Call = Engine::Action<>;

    static constexpr const char* debugModePref = "Editor.Nextframe.debugmode";

    // Any thread. An empty action is refused with an error.
    static void Add(Call action);
    // Any thread. Nothing is queued while an equal action waits.
    static void AddOneTimeCall(Call action);
    // Any thread.
    static bool Contains(const Call& action);
    // Any thread: one flush of the preferences store at the next drain, however often it is asked for.
    static void SavePrefs();
    // True when the action is refused.
    static bool ValidateCall(const Call& action);

    // Whether actions are waiting for a drain (any thread).
    static bool IsPending() { return pending.load(); }

    void OnEnable() override;
    void Update() override;

    // Test hook: drops the waiting actions.
    static void ResetForTests();

private:
    static void Drain();
    static void EnsureAgent();
    static std::vector<Call> MakeList();

    static inline std::recursive_mutex queueLock;
    static inline std::vector<Call> queue = MakeList();  // guarded by queueLock
    static inline std::vector<Call> buffer = MakeList();  // main thread only
    static inline std::atomic<bool> pending{false};
    static inline std::atomic<bool> debugMode{false};
};

}  // namespace Tavro
