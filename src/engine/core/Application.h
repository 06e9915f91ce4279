#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/Action.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"

namespace Engine {

class Behaviour;
class Component;
class GameObject;
class Object;

// Points of the frame at which engine modules hook in.
enum class FramePhase {
    EarlyUpdate,      // after time and input, before the fixed steps
    PhysicsStep,      // once per fixed step, after FixedUpdate and the fixed-step routines
    PreUpdate,        // before Update
    PostUpdate,       // after the routines resumed after Update
    PostLateUpdate,   // after LateUpdate (rendering)
    EndOfFrame,       // after the end-of-frame routines, before deferred destruction
};

// Owns one frame of the engine: time, input, fixed steps, Update by order, routines, LateUpdate, render,
// end-of-frame routines and deferred destruction. Single instance, main thread only.
class Application {
public:
    // Advances one frame of deltaTime unscaled seconds.
    static void Step(float deltaTime);
    static bool IsInFrame();

    static void SetPaused(bool paused);  // OnApplicationPause to every active behaviour
    static void SetFocused(bool focused);
    static bool IsPaused();
    static bool IsFocused();
    // Asks for the run to end after the current frame.
    static void Quit();
    static bool IsQuitRequested();
    // OnApplicationQuit to every active behaviour, then every scene is torn down (OnDisable, OnDestroy).
    static void Shutdown();
    static bool IsQuitting();
    static bool IsPlaying();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    static int AddFrameHook(FramePhase phase, std::function<void()> fn, int order = 0);
    static void RemoveFrameHook(int id);

    // Raised once when the application quits (before OnApplicationQuit reaches behaviours' teardown).
    static Event<>& quitting();

    // Objects created inside a build scope wake only when the outermost scope ends: a template is built
    // whole before any of its Awake runs.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    // Engine internals used by GameObject, Behaviour and the scene manager.
    static void OnComponentAttached(Component* c);
    static void OnHierarchyActivated(GameObject* go);
    static void OnHierarchyDeactivated(GameObject* go);
    static void OnBehaviourEnabledChanged(Behaviour* b);
    static void DestroyNow(Object* obj);
    static void ScheduleDestroy(Object* obj, float delay);
    static void Bury(std::unique_ptr<Object> obj);  // memory freed at the end of the frame
    static void CollectGarbage();                    // frees buried objects now (outside frames)
    static RoutineHandle StartRoutine(Behaviour* host, Routine routine);
    static void StopRoutine(Behaviour* host, const RoutineHandle& handle);
    static void StopAllRoutines(Behaviour* host);
    static bool IsRoutineRunning(uint64_t id);
    static size_t RunningRoutineCount();
    static RoutineRecord* CreateTaskRecord(std::coroutine_handle<> root);
    static int64_t FixedStepCount();
    static bool InEndOfFramePass();
    // Tears down every object and routine and resets time: tests start each case from nothing.
    static void ResetForTests();

private:
    static void CallEnable(Behaviour* b);
    static void CallDisable(Behaviour* b);
    static void Wake(Behaviour* b);  // Awake once, then OnEnable
    static void CollectBehaviours(GameObject* go, std::vector<Behaviour*>& out, bool activeOnly);
    static void RunStarts();
    static void DestroyComponent(Component* c);
    static void DestroyTree(GameObject* go);
};

}  // namespace Engine
