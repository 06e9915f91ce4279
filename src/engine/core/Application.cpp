/*
 * Runs the engine's frame and the life cycle of behaviours over one shared EngineState. Attaching,
 * activating or enabling leads to Wake, which calls Awake and then CallEnable; that lists the
 * behaviour for the update walks and queues its Start for RunStarts. Destruction goes in stages:
 * callbacks run and objects are marked dead, their containers hand them to the graveyard, and
 * CollectGarbage frees them at the end of Step. Raw pointers held during a frame rely on that
 * delay. Callbacks may create, disable or destroy behaviours, so the code around them works on
 * copies, refs or lists that tolerate holes.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_set>

#include "engine/core/Assert.h"
#include "engine/core/Guarded.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputInternal.h"
#include "engine/io/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scenes/SceneManager.h"

namespace Engine {

// Enabled behaviours by execution order (one bucket per order, enable order inside it). Adding and removing
// cost O(1): removal leaves a hole that the next walk closes, and what is added during a walk joins after it.
class BehaviourList {
public:
    void Add(Behaviour* b) {
        ENGINE_ASSERT(b->listSlot_ == Behaviour::kNotListed && !b->listPending_, "a behaviour is listed once");
        if (iterating_ > 0) {
            b->listPending_ = true;
            // While listPending_ is set, the slot is an index into pending_, not into a bucket.
            b->listSlot_ = pending_.size();
            pending_.push_back(b);
            return;
        }
        Insert(b);
    }
    void Remove(Behaviour* b) {
        if (b->listSlot_ == Behaviour::kNotListed) return;
        // The bucket is looked up by the current executionOrder_, so that value must not change
        // while the behaviour is listed.
        auto& items = b->listPending_ ? pending_ : BucketFor(b->executionOrder_).items;
        ENGINE_ASSERT(b->listSlot_ < items.size() && items[b->listSlot_] == b, "a behaviour sits in its own slot");
        // Clearing the slot instead of erasing it keeps the indices of a running walk and the
        // slots of the other behaviours valid.
        if (b->listSlot_ < items.size() && items[b->listSlot_] == b) items[b->listSlot_] = nullptr;
        if (!b->listPending_) holes_ = true;
        b->listSlot_ = Behaviour::kNotListed;
        b->listPending_ = false;
    }
    template <class F>
    void ForEach(F&& fn) {
        // Only the outermost walk may compact: a nested one would shift items under the walk
        // around it.
        if (iterating_ == 0) Compact();
        ++iterating_;
        // Buckets are not added during a walk (additions wait in pending_), so indices stay valid.
        for (size_t k = 0; k < buckets_.size(); ++k)
            for (size_t i = 0; i < buckets_[k].items.size(); ++i)
                if (Behaviour* b = buckets_[k].items[i]) fn(b);
        if (--iterating_ == 0) {
            Compact();
            // Insert may add a bucket and move the others, so the waiting behaviours join only
            // after the outermost walk has ended. Entries removed while waiting are null and are
            // skipped.
            auto pending = std::move(pending_);
            pending_.clear();
            for (auto* b : pending)
                if (b) {
                    b->listPending_ = false;
                    b->listSlot_ = Behaviour::kNotListed;
                    Insert(b);
                }
        }
    }
    // Resets the slot of what is still listed, so a behaviour that outlives the list can be added
    // again without tripping the assert in Add.
    void Clear() {
        for (auto& bucket : buckets_)
            for (auto* b : bucket.items)
                if (b) b->listSlot_ = Behaviour::kNotListed;
        for (auto* b : pending_)
            if (b) {
                b->listSlot_ = Behaviour::kNotListed;
                b->listPending_ = false;
            }
        buckets_.clear();
        pending_.clear();
        holes_ = false;
    }

private:
    struct Bucket {
        int order = 0;
        std::vector<Behaviour*> items;
    };
    // Finds the bucket by binary search and creates it in sorted place if missing: with orders
    // -10, 0 and 5, asking for 3 inserts before 5. The reference lasts only until the next bucket
    // is inserted.
    Bucket& BucketFor(int order) {
        auto it = std::lower_bound(buckets_.begin(), buckets_.end(), order,
                                   [](const Bucket& x, int o) { return x.order < o; });
        if (it == buckets_.end() || it->order != order) it = buckets_.insert(it, Bucket{order, {}});
        return *it;
    }
    void Insert(Behaviour* b) {
        auto& items = BucketFor(b->executionOrder_).items;
        b->listSlot_ = items.size();
        items.push_back(b);
    }
    void Compact() {
        if (!holes_) return;
        for (auto& bucket : buckets_) {
            std::erase(bucket.items, nullptr);
            // Slots must follow the shifted items: in [A, null, C], C moves from slot 2 to slot 1.
            for (size_t i = 0; i < bucket.items.size(); ++i) bucket.items[i]->listSlot_ = i;
        }
        holes_ = false;
    }
    std::vector<Bucket> buckets_;  // by order
    std::vector<Behaviour*> pending_;
    // Depth of nested walks, not a flag; 0 means the buckets may be changed freely.
    int iterating_ = 0;
    bool holes_ = false;
};

namespace {

struct FrameHook {
    int id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
};

struct TimedDestroy {
    Ref<Object> target;
    double at;
};

struct EngineState {
    BehaviourList behaviours;
    std::vector<Behaviour*> pendingStart;  // entries whose startPending_ is off are stale
    bool pendingStartStale = false;        // stale entries to drop before memory is freed
    // Behaviours attached or activated inside a build scope, waiting for the outermost scope to
    // end.
    std::vector<Ref<Behaviour>> pendingAwake;
    int buildDepth = 0;
    uint64_t nextSequence = 1;

    int64_t fixedStepCount = 0;
    bool inEndOfFrame = false;

    std::vector<Ref<Object>> pendingDestroy;
    std::vector<TimedDestroy> timedDestroy;
    // Owns dead objects until CollectGarbage, so pointers to them stay readable for the rest of
    // the frame.
    std::vector<std::unique_ptr<Object>> graveyard;

    // Kept sorted by order; AddFrameHook inserts in place, so RunHooks need not sort.
    std::vector<FrameHook> hooks;
    int nextHookId = 1;

    bool inFrame = false;
    bool paused = false;
    bool focused = true;
    bool quitRequested = false;
    bool quitting = false;
    int targetFrameRate = -1;
    Event<> quittingEvent;
};

EngineState& S() {
    // Built on first use, so a call made during static initialisation elsewhere still finds a
    // constructed state.
    static EngineState state;
    return state;
}

void SortByExecutionOrder(std::vector<Behaviour*>& list) {
    // The sort has to be stable: behaviours of equal order keep the sequence in which the caller
    // collected them.
    std::stable_sort(list.begin(), list.end(),
                     [](const Behaviour* a, const Behaviour* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
}

void RunHooks(FramePhase phase) {
    auto& s = S();
    // The functions are copied first, so a hook may add or remove hooks while running. A hook
    // removed this way still runs in the current pass, and an added one waits for the next.
    std::vector<std::function<void()>> fns;
    for (auto& h : s.hooks)
        if (h.phase == phase) fns.push_back(h.fn);
    for (auto& fn : fns) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Exception(std::string("frame hook: ") + e.what());
        }
    }
}

}  // namespace


void Application::CallEnable(Behaviour* b) {
    auto& s = S();
    if (b->enableCalled_ || !b->IsAlive()) return;
    // Set before OnEnable runs, so that a behaviour disabling itself in there goes through
    // CallDisable and leaves the list again.
    b->enableCalled_ = true;
    s.behaviours.Add(b);
    Guarded(b, "OnEnable", [&] { b->OnEnable(); });
    // OnEnable may have disabled or destroyed the behaviour, so its state is read again. Start is
    // only queued here; a behaviour that has started once is not queued when enabled again.
    if (!b->started_ && b->enableCalled_ && b->IsAlive() && !b->startPending_) {
        b->startPending_ = true;
        s.pendingStart.push_back(b);
    }
}

void Application::CallDisable(Behaviour* b) {
    auto& s = S();
    if (!b->enableCalled_) return;
    b->enableCalled_ = false;
    // Leaving the list before the callback means a walk under way no longer reaches this
    // behaviour.
    s.behaviours.Remove(b);
    // Cancels a Start that has not run. The queue entry stays behind as stale, and enabling again
    // queues a new one.
    if (b->startPending_) {
        b->startPending_ = false;
        s.pendingStartStale = true;
    }
    Guarded(b, "OnDisable", [&] { b->OnDisable(); });
}

// Awake (once) then OnEnable, for a behaviour whose object is active in the hierarchy.
void Application::Wake(Behaviour* b) {
    // Nothing wakes on an object whose destruction is under way: it would outlive its object.
    if (!b->IsAlive() || b->destroying_ || b->gameObject()->destroying_) return;
    if (!b->gameObject()->ActiveInHierarchy()) return;
    if (!b->awoken_) {
        b->awoken_ = true;
        Guarded(b, "Awake", [&] { b->Awake(); });
        // Awake may have destroyed the behaviour, or disabled it or its object, so the conditions
        // for enabling are checked afresh.
        if (!b->IsAlive()) return;
    }
    if (b->enabled_ && b->gameObject()->ActiveInHierarchy()) CallEnable(b);
}

// Behaviours that wake together wake in execution order (creation order among equals).
void Application::WakeAll(std::vector<Behaviour*>& list) {
    SortByExecutionOrder(list);
    std::vector<Ref<Behaviour>> refs(list.begin(), list.end());  // an earlier Awake may destroy a later one
    for (auto& r : refs)
        if (auto* b = r.Get()) Wake(b);
}

void Application::CollectBehaviours(GameObject* go, std::vector<Behaviour*>& out, bool activeOnly) {
    // An inactive object hides its whole subtree here, even children that are active themselves.
    // Parents come before their children in the output.
    if (activeOnly && !go->ActiveSelf()) return;
    for (auto& c : go->Components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
    for (size_t i = 0; i < go->ChildCount(); ++i) CollectBehaviours(go->Child(i), out, activeOnly);
}

void Application::RunStarts() {
    auto& s = S();
    // A Start may enable further behaviours, whose Starts run in the next round. The bound of 16
    // rounds stops an endless chain; what is left stays queued for the next call.
    for (int guard = 0; guard < 16 && !s.pendingStart.empty(); ++guard) {
        auto batch = std::move(s.pendingStart);
        s.pendingStart.clear();
        std::erase_if(batch, [](Behaviour* b) { return !b->startPending_; });
        SortByExecutionOrder(batch);
        // Cleared for the whole batch before any Start runs, so a behaviour disabled and enabled
        // again by an earlier Start can queue itself anew.
        for (auto* b : batch) b->startPending_ = false;
        std::vector<Ref<Behaviour>> refs(batch.begin(), batch.end());
        for (auto& r : refs) {
            Behaviour* b = r.Get();
            // The queue can hold a behaviour twice after a disable and enable; started_ makes the
            // second entry do nothing. One disabled by an earlier Start is skipped and queued
            // again when enabled.
            if (!b || b->started_ || !b->enableCalled_) continue;
            b->started_ = true;
            Guarded(b, "Start", [&] { b->Start(); });
        }
    }
}

void Application::DestroyComponent(Component* c) {
    if (!c->IsAlive()) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->destroying_ = true;
        RoutineScheduler::StopAll(b);
        CallDisable(b);
        // OnDisable may have destroyed the whole object, OnDestroy included.
        if (b->awoken_ && b->IsAlive()) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
        if (b->startPending_) {
            b->startPending_ = false;
            S().pendingStartStale = true;
        }
    }
    c->MarkDead();
}

// Runs the destruction callbacks of the whole tree and marks it dead; the memory stays in the hierarchy until
// the caller takes it out.
void Application::DestroyTree(GameObject* go) {
    if (!go->IsAlive() || go->destroying_) return;
    std::vector<GameObject*> tree{go};
    // The vector grows while it is walked, which reaches the whole tree level by level. Marking
    // everything before the first callback keeps Wake from reviving any of it and makes a nested
    // DestroyNow on these objects return.
    for (size_t i = 0; i < tree.size(); ++i) {
        tree[i]->destroying_ = true;
        for (size_t k = 0; k < tree[i]->ChildCount(); ++k) tree.push_back(tree[i]->Child(k));
    }
    std::vector<Behaviour*> all;
    CollectBehaviours(go, all, false);
    for (auto* b : all) {
        b->destroying_ = true;
        RoutineScheduler::StopAll(b);
    }
    // All OnDisable calls come before the first OnDestroy, so no OnDestroy runs while behaviours
    // collected here are still enabled.
    for (auto* b : all) CallDisable(b);
    for (auto* b : all)
        if (b->awoken_ && b->IsAlive()) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        auto* g = stack.back();
        stack.pop_back();
        for (auto& c : g->Components()) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->startPending_) {
                b->startPending_ = false;
                S().pendingStartStale = true;
            }
            c->MarkDead();
        }
        g->MarkDead();
        for (size_t i = 0; i < g->ChildCount(); ++i) stack.push_back(g->Child(i));
    }
}

// Takes destroyed objects out of their parents' child lists and their scenes' roots: one pass per container.
void Application::DetachDestroyed(const std::vector<GameObject*>& objects) {
    std::vector<GameObject*> parents;
    std::unordered_set<GameObject*> seenParents;
    std::vector<int> scenes;
    std::unordered_set<int> seenScenes;
    for (auto* go : objects) {
        ENGINE_ASSERT(!go->IsAlive(), "only destroyed objects are detached");
        if (go->parent_) {
            if (seenParents.insert(go->parent_).second) parents.push_back(go->parent_);
        } else if (seenScenes.insert(go->sceneHandle_).second) {
            scenes.push_back(go->sceneHandle_);
        }
    }
    for (auto* parent : parents) {
        auto& children = parent->children_;
        // The partition is stable, so surviving siblings keep their order and child indices close
        // up without reshuffling.
        auto kept = std::stable_partition(children.begin(), children.end(), [](auto& c) { return c->IsAlive(); });
        for (auto it = kept; it != children.end(); ++it) Bury(std::move(*it));
        children.erase(kept, children.end());
    }
    for (int handle : scenes) SceneManager::BuryDestroyedRoots(handle);
}

// ---- public ----

Application::BuildScope::BuildScope() { ++S().buildDepth; }

Application::BuildScope::~BuildScope() {
    auto& s = S();
    // Only the outermost scope wakes anything. The depth is already 0 by then, so an object
    // created by one of these Awakes wakes at once unless a new scope is open.
    if (--s.buildDepth > 0) return;
    while (!s.pendingAwake.empty()) {
        auto batch = std::move(s.pendingAwake);
        s.pendingAwake.clear();
        std::vector<Behaviour*> list;
        list.reserve(batch.size());
        for (auto& ref : batch)
            if (auto* b = ref.Get()) list.push_back(b);
        // A behaviour both attached and activated during the build is listed twice; awoken_ and
        // enableCalled_ turn its second Wake into a no-op.
        WakeAll(list);
    }
}

void Application::OnComponentAttached(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    auto& s = S();
    b->sequence_ = s.nextSequence++;
    if (s.buildDepth > 0) {
        s.pendingAwake.emplace_back(b);
        return;
    }
    Wake(b);
}

void Application::OnHierarchyActivated(GameObject* go) {
    auto& s = S();
    std::vector<Behaviour*> list;
    // Inactive subtrees are left out; they wake when they are activated themselves.
    CollectBehaviours(go, list, true);
    // Inside a build only the first Awake waits for the build's end; woken behaviours enable at once.
    std::vector<Behaviour*> now;
    for (auto* b : list) {
        if (s.buildDepth > 0 && !b->awoken_)
            s.pendingAwake.emplace_back(b);
        else
            now.push_back(b);
    }
    WakeAll(now);
}

void Application::OnHierarchyDeactivated(GameObject* go) {
    std::vector<Behaviour*> list;
    // Inactive children are included; for those not enabled, CallDisable returns at once.
    CollectBehaviours(go, list, false);
    std::vector<Ref<Behaviour>> refs(list.begin(), list.end());
    for (auto& r : refs)
        if (auto* b = r.Get()) {
            // Deactivation ends the routines too, whereas disabling just the behaviour goes
            // through CallDisable, which leaves them alone.
            RoutineScheduler::StopAll(b);
            CallDisable(b);
        }
}

void Application::OnBehaviourEnabledChanged(Behaviour* b) {
    if (!b->IsAlive() || !b->gameObject()->ActiveInHierarchy()) return;
    // The behaviour still waits for its first Awake, and Wake reads enabled_ when the build ends.
    if (S().buildDepth > 0 && !b->awoken_) return;
    if (b->enabled_)
        Wake(b);
    else
        CallDisable(b);
}

void Application::DestroyNow(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->destroying_) return;  // the destruction under way takes it
        DestroyTree(go);
        std::unique_ptr<GameObject> owned;
        if (go->parent_) {
            auto& siblings = go->parent_->children_;
            auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == go; });
            ENGINE_ASSERT(it != siblings.end(), "a child is in its parent's list");
            if (it != siblings.end()) {
                owned = std::move(*it);
                siblings.erase(it);
            }
        } else {
            owned = SceneManager::ReleaseRoot(go);
        }
        // The callbacks of the tree have run by now; the children stay inside their parent, so
        // burying the root keeps the memory of the whole tree.
        if (owned) Bury(std::move(owned));
        return;
    }
    if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying the transform is not allowed; destroy the game object instead.");
            return;
        }
        DestroyComponent(c);
        auto* go = c->gameObject();
        auto& comps = go->components_;
        auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
        ENGINE_ASSERT(it != comps.end(), "a component is in its object's list");
        if (it != comps.end()) {
            auto owned = std::move(*it);
            comps.erase(it);
            Bury(std::move(owned));
        }
        return;
    }
    // Other objects are only told and marked dead; nothing here takes over their memory.
    obj->OnDestroyRequested();
    obj->MarkDead();
}

void Application::DestroyBatch(const std::vector<Object*>& objects) {
    std::vector<GameObject*> trees;
    for (auto* obj : objects) {
        // Memory is freed only at the end of the frame, so an object destroyed by an earlier callback of this
        // batch is still readable here.
        if (!obj->IsAlive()) continue;
        if (auto* go = dynamic_cast<GameObject*>(obj)) {
            // A tree already being destroyed, such as a child listed after its parent, is left to
            // that destruction.
            if (go->destroying_) continue;
            DestroyTree(go);
            trees.push_back(go);
        } else {
            DestroyNow(obj);
        }
    }
    // Detaching waits until all callbacks have run, so many destroyed siblings cost one pass over
    // their parent's list instead of one search and erase each.
    DetachDestroyed(trees);
}

void Application::ScheduleDestroy(Object* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    auto& s = S();
    // A delay of 2 given at time 10 falls due in the first Step whose time reaches 12. Zero or
    // negative delays go into the queue that Step empties at its end.
    if (delay > 0.0f)
        s.timedDestroy.push_back({Ref<Object>(obj), Time::TimeAsDouble() + delay});
    else {
        obj->destroyPending_ = true;
        s.pendingDestroy.emplace_back(obj);
    }
}

void Application::Bury(std::unique_ptr<Object> obj) { S().graveyard.push_back(std::move(obj)); }

void Application::CollectGarbage() {
    auto& s = S();
    if (s.pendingStartStale) {
        // Drop start entries of behaviours that are about to be freed (and any other stale ones).
        std::erase_if(s.pendingStart, [](Behaviour* b) { return !b->startPending_; });
        s.pendingStartStale = false;
    }
    // A destructor may bury more objects, so the batch is moved out first and the loop runs until
    // nothing is added.
    while (!s.graveyard.empty()) {
        auto batch = std::move(s.graveyard);
        s.graveyard.clear();
        batch.clear();
    }
}

size_t Application::RunningRoutineCount() { return RoutineScheduler::RunningCount(); }
int64_t Application::FixedStepCount() { return S().fixedStepCount; }
bool Application::InEndOfFramePass() { return S().inEndOfFrame; }

int Application::AddFrameHook(FramePhase phase, std::function<void()> fn, int order) {
    auto& s = S();
    int id = s.nextHookId++;
    FrameHook hook{id, phase, order, std::move(fn)};
    // Upper bound places a new hook after those of equal order, so equal hooks run in the order
    // they were added.
    auto it = std::upper_bound(s.hooks.begin(), s.hooks.end(), hook,
                               [](const FrameHook& a, const FrameHook& b) { return a.order < b.order; });
    s.hooks.insert(it, std::move(hook));
    return id;
}

void Application::RemoveFrameHook(int id) {
    std::erase_if(S().hooks, [&](const FrameHook& h) { return h.id == id; });
}

bool Application::IsInFrame() { return S().inFrame; }

// Each step: FixedUpdate by order, the physics world step with its contact events, then the routines waiting
// for the fixed step, so they see that step's result.
void Application::RunFixedSteps() {
    auto& s = S();
    auto& t = Time::Mutable();
    // The scaled time fed to the fixed steps is capped like the unscaled frame time, whatever the time scale;
    // what lies beyond the cap, or beyond the step bound, is dropped, keeping the part of a step left over.
    auto dropTo = [&t](double span) { t.fixedTime = t.time - span - std::fmod(t.time - t.fixedTime - span, t.fixedDeltaTime); };
    if (t.time - t.fixedTime > t.maximumDeltaTime) dropTo(t.maximumDeltaTime);
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves its end just beyond the current
    // time. A time scale of zero runs no steps.
    while (t.timeScale > 0.0f && t.fixedTime + t.fixedDeltaTime <= t.time + 1e-7) {
        if (steps == kMaximumFixedStepsPerFrame) {
            dropTo(0.0);
            break;
        }
        ++steps;
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        s.fixedStepCount++;
        // Run in each step, so a behaviour enabled by an earlier step gets its Start before its
        // first FixedUpdate.
        RunStarts();
        s.behaviours.ForEach([](Behaviour* b) {
            if (b->started_) Guarded(b, "FixedUpdate", [&] { b->FixedUpdate(); });
        });
        RunHooks(FramePhase::PhysicsStep);
        RoutineScheduler::Pass(WaitKind::FixedStep);
        t.inFixedStep = false;
    }
}

void Application::Step(float deltaTime) {
    auto& s = S();
    if (s.quitting) return;
    auto& t = Time::Mutable();
    s.inFrame = true;
    deltaTime = std::max(deltaTime, 0.0f);

    t.frameCount++;
    t.unscaledDeltaTime = deltaTime;
    t.unscaledTime += deltaTime;
    t.realtime += deltaTime;
    // Only scaled time is capped. With a maximum of 0.25 and a time scale of 2, a frame of 1
    // second adds 1 to unscaledTime but 0.5 to time.
    float clamped = std::min(deltaTime, t.maximumDeltaTime);
    t.deltaTime = clamped * t.timeScale;
    t.time += t.deltaTime;
    // Moves a fifth of the way to the new value: from 0.02 with a frame of 0.03 it becomes 0.022.
    // The first frame sets it directly, as there is nothing to blend with.
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;

    InputInternal::BeginFrame();
    SceneManager::Update();
    RunHooks(FramePhase::EarlyUpdate);

    RunFixedSteps();

    // Catches behaviours enabled since the last fixed step, or in a frame that ran none, before
    // their first Update.
    RunStarts();
    RunHooks(FramePhase::PreUpdate);
    s.behaviours.ForEach([](Behaviour* b) {
        if (b->started_) Guarded(b, "Update", [&] { b->Update(); });
    });
    RoutineScheduler::Pass(WaitKind::NextFrame);
    RunHooks(FramePhase::PostUpdate);
    s.behaviours.ForEach([](Behaviour* b) {
        if (b->started_) Guarded(b, "LateUpdate", [&] { b->LateUpdate(); });
    });
    RunHooks(FramePhase::PostLateUpdate);

    s.inEndOfFrame = true;
    RoutineScheduler::Pass(WaitKind::EndOfFrame);
    s.inEndOfFrame = false;
    RunHooks(FramePhase::EndOfFrame);

    if (!s.timedDestroy.empty()) {
        double now = Time::TimeAsDouble();
        std::vector<TimedDestroy> due;
        std::erase_if(s.timedDestroy, [&](TimedDestroy& d) {
            // Targets that are already gone drop out without waiting for their time.
            if (!d.target) return true;
            if (d.at > now) return false;
            due.push_back(d);
            return true;
        });
        for (auto& d : due) {
            d.target->destroyPending_ = true;
            s.pendingDestroy.push_back(d.target);
        }
    }
    // Destruction callbacks may schedule more objects, so the queue is taken batch by batch until
    // it stays empty; those objects still go in this frame.
    while (!s.pendingDestroy.empty()) {
        auto batch = std::move(s.pendingDestroy);
        s.pendingDestroy.clear();
        std::vector<Object*> objects;
        objects.reserve(batch.size());
        for (auto& ref : batch)
            if (auto* obj = ref.Get()) objects.push_back(obj);
        DestroyBatch(objects);
    }
    CollectGarbage();
    s.inFrame = false;
}

namespace {
template <class F>
void ForEachActiveBehaviour(F&& fn) {
    std::vector<Ref<Behaviour>> refs;
    // The walk only takes a snapshot. The callbacks run after it, and each behaviour is checked
    // right before its call, since an earlier callback may have disabled or destroyed it.
    S().behaviours.ForEach([&](Behaviour* b) { refs.emplace_back(b); });
    for (auto& r : refs)
        if (auto* b = r.Get())
            if (b->IsActiveAndEnabled()) fn(b);
}
}  // namespace

void Application::SetPaused(bool paused) {
    // Stored before the callbacks, so IsPaused already gives the new value inside them. Setting
    // the same value again notifies again.
    S().paused = paused;
    ForEachActiveBehaviour(
        [&](Behaviour* b) { Guarded(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); }); });
}

void Application::SetFocused(bool focused) {
    S().focused = focused;
    ForEachActiveBehaviour(
        [&](Behaviour* b) { Guarded(b, "OnApplicationFocus", [&] { b->OnApplicationFocus(focused); }); });
}

bool Application::IsPaused() { return S().paused; }
bool Application::IsFocused() { return S().focused; }
// Only leaves a request to be read through IsQuitRequested; the teardown itself is in Shutdown.
void Application::Quit() { S().quitRequested = true; }
bool Application::IsQuitRequested() { return S().quitRequested; }
bool Application::IsQuitting() { return S().quitting; }
bool Application::IsPlaying() { return !S().quitting; }
int Application::TargetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
Event<>& Application::quitting() { return S().quittingEvent; }

void Application::Shutdown() {
    auto& s = S();
    if (s.quitting) return;
    try {
        s.quittingEvent.Raise();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Application.quitting: ") + e.what());
    }
    ForEachActiveBehaviour([](Behaviour* b) { Guarded(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); }); });
    // Set after the quit callbacks but before the scenes go, so IsPlaying is still true in
    // OnApplicationQuit and false in the OnDisable and OnDestroy calls of the teardown.
    s.quitting = true;
    SceneManager::Reset();
    RoutineScheduler::EndAll();  // tasks still suspended end here too
    CollectGarbage();
}

void Application::ResetForTests() {
    auto& s = S();
    s.quitting = true;
    SceneManager::Reset();
    RoutineScheduler::Reset();
    CollectGarbage();
    // Runs after the buried objects are freed and before the state is replaced, so behaviours
    // still listed do not keep a slot in a list that is gone.
    s.behaviours.Clear();
    // Frame hooks and their id counter are reset as well, so hooks needed afterwards must be added
    // again.
    s = EngineState{};
    Time::Mutable() = Time::State{};
    RenderSettings::Reset();
}

}  // namespace Engine
