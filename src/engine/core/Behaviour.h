#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace Engine {

class Collision;
class Collider;

// Scripts derive from Behaviour and override the hooks they need. A class states its execution order
// with `static constexpr int kExecutionOrder = N;` (default 0).
class Behaviour : public Component {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    int ExecutionOrder() const { return executionOrder_; }

    // Runs the routine to its first suspension at once; it ends with the host's deactivation or destruction.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnGUI() {}

private:
    friend class Application;
    friend class BehaviourList;
    friend class GameObject;
    friend class RoutineScheduler;
    static constexpr size_t kNotListed = static_cast<size_t>(-1);

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    bool startPending_ = false;  // waits for its Start in the engine's start list
    int executionOrder_ = 0;
    uint64_t sequence_ = 0;
    size_t listSlot_ = kNotListed;  // index in its bucket of the update list
    bool listPending_ = false;      // added while the list was being walked
    std::vector<RoutineRecord*> routines_;  // its running routines, so stopping them costs only these
};

namespace detail {
template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::kExecutionOrder; })
        return T::kExecutionOrder;
    else
        return 0;
}
}  // namespace detail

}  // namespace Engine
