#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/events/Event.h"

namespace Engine {

class Behaviour;
class Component;
class GameObject;
class Object;

// Points of the frame at which engine modules hook in.
enum class FramePhase {
    EarlyUpdate,      // after time and input, before the fixed steps
    PhysicsStep,      // once per fixed step, after FixedUpdate: the world step and its contact events;
                      // the routines waiting for the fixed step resume after it
    PreUpdate,        // before Update
    PostUpdate,       // after the routines resumed after Update
    PostLateUpdate,   // after LateUpdate (rendering)
    EndOfFrame,       // after the end-of-frame routines, before deferred destruction
};

// Owns one frame of the engine: time, input, fixed steps, Update by order, routines, LateUpdate, render,
// end-of-frame routines and deferred destruction. Single instance, main thread only.
class Application {
public:
    // Most fixed steps one frame runs; time beyond them is dropped, so a slow frame cannot feed itself.
    static constexpr int kMaximumFixedStepsPerFrame = 20;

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

    static size_t RunningRoutineCount();
    static int64_t FixedStepCount();  // fixed steps run since start
    static bool InEndOfFramePass();   // the end-of-frame routines are being resumed

    // Objects created inside a build scope wake only when the outermost scope ends: a template is built
    // whole before any of its Awake runs, and its behaviours wake in execution order.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    // Tears down every object and routine and resets time: tests start each case from nothing.
    static void ResetForTests();

private:
    friend class Behaviour;
    friend class GameObject;
    friend class Object;
    friend class RoutineScheduler;
    friend class SceneManager;

    static void OnComponentAttached(Component* c);
    static void OnHierarchyActivated(GameObject* go);
    static void OnHierarchyDeactivated(GameObject* go);
    static void OnBehaviourEnabledChanged(Behaviour* b);
    static void DestroyNow(Object* obj);
    // Destroys the objects (callbacks first, for all of them), then takes them out of their parents and scenes
    // in one pass per container.
    static void DestroyBatch(const std::vector<Object*>& objects);
    static void ScheduleDestroy(Object* obj, float delay);
    static void Bury(std::unique_ptr<Object> obj);  // memory freed at the end of the frame
    static void CollectGarbage();                    // frees buried objects now (outside frames)

    static void CallEnable(Behaviour* b);
    static void CallDisable(Behaviour* b);
    static void Wake(Behaviour* b);  // Awake once, then OnEnable
    static void WakeAll(std::vector<Behaviour*>& list);
    static void CollectBehaviours(GameObject* go, std::vector<Behaviour*>& out, bool activeOnly);
    static void RunStarts();
    static void RunFixedSteps();
    static void DestroyComponent(Component* c);
    static void DestroyTree(GameObject* go);
    static void DetachDestroyed(const std::vector<GameObject*>& objects);
};

}  // namespace Engine
