#include "engine/core/Application.h"

#include <algorithm>
#include <exception>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "engine/scenes/SceneManager.h"

namespace Engine {
namespace {

// Behaviours in execution order; safe against changes while a pass walks it.
class BehaviourList {
public:
    void Add(Behaviour* b) {
        if (iterating_ > 0) {
            pending_.push_back(b);
            return;
        }
        Insert(b);
    }
    void Remove(Behaviour* b) {
        for (auto& item : items_)
            if (item == b) {
                item = nullptr;
                holes_ = true;
                if (iterating_ == 0) Compact();
                return;
            }
        std::erase(pending_, b);
    }
    template <class F>
    void ForEach(F&& fn) {
        ++iterating_;
        for (size_t i = 0; i < items_.size(); ++i)
            if (Behaviour* b = items_[i]) fn(b);
        if (--iterating_ == 0) {
            Compact();
            auto pending = std::move(pending_);
            pending_.clear();
            for (auto* b : pending) Insert(b);
        }
    }
    void Clear() {
        items_.clear();
        pending_.clear();
    }
    size_t Size() const { return items_.size() + pending_.size(); }

private:
    static bool Before(const Behaviour* a, const Behaviour* b);
    void Insert(Behaviour* b) {
        auto it = std::upper_bound(items_.begin(), items_.end(), b,
                                   [](const Behaviour* x, const Behaviour* y) { return Before(x, y); });
        items_.insert(it, b);
    }
    void Compact() {
        if (!holes_) return;
        std::erase(items_, nullptr);
        holes_ = false;
    }
    std::vector<Behaviour*> items_;
    std::vector<Behaviour*> pending_;
    int iterating_ = 0;
    bool holes_ = false;
};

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
    std::vector<Behaviour*> pendingStart;
    std::vector<Ref<Behaviour>> pendingAwake;
    int buildDepth = 0;
    uint64_t nextSequence = 1;

    std::vector<std::unique_ptr<RoutineRecord>> routines;
    uint64_t nextRoutineId = 1;
    int resumeDepth = 0;
    bool compacting = false;
    int64_t fixedStepCount = 0;
    bool inEndOfFrame = false;

    std::vector<Ref<Object>> pendingDestroy;
    std::vector<TimedDestroy> timedDestroy;
    std::vector<std::unique_ptr<Object>> graveyard;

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
    static EngineState state;
    return state;
}

bool BehaviourList::Before(const Behaviour* a, const Behaviour* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return false;  // upper_bound keeps creation order among equals
}

template <class F>
void Guarded(Behaviour* b, const char* hook, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(std::string(hook) + ": " + e.what(), {}, b);
    } catch (...) {
        Log::Exception(std::string(hook) + ": unknown exception", {}, b);
    }
}

void RunHooks(FramePhase phase) {
    auto& s = S();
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

// ---- routines ----

void EndRecord(RoutineRecord& r) {
    if (r.root && !r.isTask) {
        auto h = Routine::Handle::from_address(r.root.address());
        if (r.finished && !r.stopRequested && h.promise().exception) {
            try {
                std::rethrow_exception(h.promise().exception);
            } catch (const std::exception& e) {
                Log::Exception(std::string("Routine: ") + e.what(), {}, r.host.Get());
            } catch (...) {
                Log::Exception("Routine: unknown exception", {}, r.host.Get());
            }
        }
    }
    auto root = std::exchange(r.root, {});
    r.leaf = {};
    r.predicate = nullptr;
    r.async.reset();
    r.custom.reset();
    if (root) root.destroy();
}

void CompactRoutines() {
    auto& s = S();
    if (s.resumeDepth > 0 || s.compacting) return;
    s.compacting = true;
    for (size_t i = 0; i < s.routines.size(); ++i) {
        auto& r = *s.routines[i];
        if (r.finished || r.stopRequested) EndRecord(r);
    }
    std::erase_if(s.routines, [](auto& r) { return (r->finished || r->stopRequested) && !r->root; });
    s.compacting = false;
}

void Resume(RoutineRecord& r) {
    auto& s = S();
    auto leaf = r.leaf;
    r.kind = WaitKind::None;
    r.predicate = nullptr;
    r.async.reset();
    r.custom.reset();
    r.customRef = nullptr;
    ++s.resumeDepth;
    leaf.resume();
    --s.resumeDepth;
}

bool Ready(RoutineRecord& r, WaitKind pass, int64_t frame) {
    if (r.finished || r.stopRequested || !r.leaf) return false;
    if (r.hasHost && !r.host) return false;
    switch (r.kind) {
        case WaitKind::FixedStep: return pass == WaitKind::FixedStep && S().fixedStepCount > r.frame;
        case WaitKind::EndOfFrame:
            return pass == WaitKind::EndOfFrame && (!r.issuedAtEndOfFrame || frame > r.frame);
        default: break;
    }
    if (pass != WaitKind::NextFrame) return false;
    switch (r.kind) {
        case WaitKind::NextFrame: return frame > r.frame;
        case WaitKind::Seconds: return frame > r.frame && Time::TimeAsDouble() >= r.until;
        case WaitKind::RealSeconds: return frame > r.frame && Time::RealtimeSinceStartupAsDouble() >= r.until;
        case WaitKind::Until: return frame > r.frame && r.predicate && r.predicate();
        case WaitKind::While: return frame > r.frame && !(r.predicate && r.predicate());
        case WaitKind::Async: return !r.async || r.async->IsDone();
        case WaitKind::Custom: return frame > r.frame && !(r.customRef && r.customRef->KeepWaiting());
        default: return false;
    }
}

void RoutinePass(WaitKind pass) {
    auto& s = S();
    int64_t frame = Time::FrameCount();
    ++s.resumeDepth;  // records stay in place until the pass ends
    for (size_t i = 0; i < s.routines.size(); ++i) {
        RoutineRecord& r = *s.routines[i];
        bool ready = false;
        try {
            ready = Ready(r, pass, frame);
        } catch (const std::exception& e) {
            Log::Exception(std::string("Routine wait: ") + e.what(), {}, r.host.Get());
            r.stopRequested = true;
        }
        if (ready) Resume(r);
    }
    --s.resumeDepth;
    CompactRoutines();
}

}  // namespace


void Application::CallEnable(Behaviour* b) {
    auto& s = S();
    if (b->enableCalled_ || !b->IsAlive()) return;
    b->enableCalled_ = true;
    s.behaviours.Add(b);
    Guarded(b, "OnEnable", [&] { b->OnEnable(); });
    if (!b->started_ && b->enableCalled_ && b->IsAlive()) {
        if (std::find(s.pendingStart.begin(), s.pendingStart.end(), b) == s.pendingStart.end())
            s.pendingStart.push_back(b);
    }
}

void Application::CallDisable(Behaviour* b) {
    auto& s = S();
    if (!b->enableCalled_) return;
    b->enableCalled_ = false;
    s.behaviours.Remove(b);
    std::erase(s.pendingStart, b);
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
        if (!b->IsAlive()) return;
    }
    if (b->enabled_ && b->gameObject()->ActiveInHierarchy()) CallEnable(b);
}

void Application::CollectBehaviours(GameObject* go, std::vector<Behaviour*>& out, bool activeOnly) {
    if (activeOnly && !go->ActiveSelf()) return;
    for (auto& c : go->Components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
    for (size_t i = 0; i < go->ChildCount(); ++i) CollectBehaviours(go->Child(i), out, activeOnly);
}

void Application::RunStarts() {
    auto& s = S();
    for (int guard = 0; guard < 16 && !s.pendingStart.empty(); ++guard) {
        auto batch = std::move(s.pendingStart);
        s.pendingStart.clear();
        for (auto* b : batch) {
            if (!b->IsAlive() || b->started_ || !b->enableCalled_) continue;
            b->started_ = true;
            Guarded(b, "Start", [&] { b->Start(); });
        }
    }
}


void Application::DestroyComponent(Component* c) {
    if (!c->IsAlive()) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->destroying_ = true;
        Application::StopAllRoutines(b);
        CallDisable(b);
        // OnDisable may have destroyed the whole object, OnDestroy included.
        if (b->awoken_ && b->IsAlive()) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
        std::erase(S().pendingStart, b);
    }
    c->MarkDead();
}

void Application::DestroyTree(GameObject* go) {
    if (!go->IsAlive() || go->destroying_) return;
    std::vector<GameObject*> tree{go};
    for (size_t i = 0; i < tree.size(); ++i) {
        tree[i]->destroying_ = true;
        for (size_t k = 0; k < tree[i]->ChildCount(); ++k) tree.push_back(tree[i]->Child(k));
    }
    std::vector<Behaviour*> all;
    CollectBehaviours(go, all, false);
    for (auto* b : all) {
        b->destroying_ = true;
        Application::StopAllRoutines(b);
    }
    for (auto* b : all) CallDisable(b);
    for (auto* b : all)
        if (b->awoken_ && b->IsAlive()) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        auto* g = stack.back();
        stack.pop_back();
        for (auto& c : g->Components()) c->MarkDead();
        g->MarkDead();
        for (size_t i = 0; i < g->ChildCount(); ++i) stack.push_back(g->Child(i));
    }
}

// ---- public ----

Application::BuildScope::BuildScope() { ++S().buildDepth; }

Application::BuildScope::~BuildScope() {
    auto& s = S();
    if (--s.buildDepth > 0) return;
    while (!s.pendingAwake.empty()) {
        auto batch = std::move(s.pendingAwake);
        s.pendingAwake.clear();
        for (auto& ref : batch)
            if (auto* b = ref.Get()) Wake(b);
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
    CollectBehaviours(go, list, true);
    // Inside a build only the first Awake waits for the build's end; woken behaviours enable at once.
    std::vector<Ref<Behaviour>> refs;
    for (auto* b : list) {
        if (s.buildDepth > 0 && !b->awoken_)
            s.pendingAwake.emplace_back(b);
        else
            refs.emplace_back(b);
    }
    for (auto& r : refs)
        if (auto* b = r.Get()) Wake(b);
}

void Application::OnHierarchyDeactivated(GameObject* go) {
    std::vector<Behaviour*> list;
    CollectBehaviours(go, list, false);
    std::vector<Ref<Behaviour>> refs(list.begin(), list.end());
    for (auto& r : refs)
        if (auto* b = r.Get()) {
            StopAllRoutines(b);
            CallDisable(b);
        }
}

void Application::OnBehaviourEnabledChanged(Behaviour* b) {
    if (!b->IsAlive() || !b->gameObject()->ActiveInHierarchy()) return;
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
            if (it != siblings.end()) {
                owned = std::move(*it);
                siblings.erase(it);
            }
        } else {
            owned = SceneManager::ReleaseRoot(go);
        }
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
        if (it != comps.end()) {
            auto owned = std::move(*it);
            comps.erase(it);
            Bury(std::move(owned));
        }
        return;
    }
    obj->OnDestroyRequested();
    obj->MarkDead();
}

void Application::ScheduleDestroy(Object* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    auto& s = S();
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
    while (!s.graveyard.empty()) {
        auto batch = std::move(s.graveyard);
        s.graveyard.clear();
        batch.clear();
    }
}

void Object::Destroy(Object* obj, float delay) { Application::ScheduleDestroy(obj, delay); }
void Object::DestroyImmediate(Object* obj) { Application::DestroyNow(obj); }
void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    go = go->Root();
    SceneManager::MoveGameObjectToScene(go, SceneManager::DontDestroyOnLoadScene());
}

bool Behaviour::IsActiveAndEnabled() const {
    return IsAlive() && enabled_ && enableCalled_ && gameObject()->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Application::OnBehaviourEnabledChanged(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Application::StartRoutine(this, std::move(routine)); }
void Behaviour::StopRoutine(const RoutineHandle& handle) { Application::StopRoutine(this, handle); }
void Behaviour::StopAllRoutines() { Application::StopAllRoutines(this); }

RoutineHandle Application::StartRoutine(Behaviour* host, Routine routine) {
    auto& s = S();
    if (!routine.Valid()) return {};
    if (!host || !host->IsAlive() || !host->gameObject()->ActiveInHierarchy() || host->destroying_) {
        Log::Error("Routine couldn't be started because the game object is inactive or destroyed.", host);
        return {};
    }
    auto record = std::make_unique<RoutineRecord>();
    record->id = s.nextRoutineId++;
    record->host = host;
    record->hasHost = true;
    auto h = routine.Release();
    record->root = h;
    record->leaf = h;
    h.promise().record = record.get();
    RoutineRecord* raw = record.get();
    s.routines.push_back(std::move(record));
    Resume(*raw);
    RoutineHandle handle(raw->id);
    CompactRoutines();
    return handle;
}

void Application::StopRoutine(Behaviour* host, const RoutineHandle& handle) {
    auto& s = S();
    for (auto& r : s.routines)
        if (r->id == handle.Id() && r->host.Raw() == host) r->stopRequested = true;
    CompactRoutines();
}

void Application::StopAllRoutines(Behaviour* host) {
    auto& s = S();
    bool any = false;
    for (auto& r : s.routines)
        if (r->hasHost && r->host.Raw() == host && !r->finished) {
            r->stopRequested = true;
            any = true;
        }
    if (any) CompactRoutines();
}

bool Application::IsRoutineRunning(uint64_t id) {
    for (auto& r : S().routines)
        if (r->id == id) return !r->finished && !r->stopRequested;
    return false;
}

bool RoutineHandle::IsRunning() const { return Application::IsRoutineRunning(id_); }

size_t Application::RunningRoutineCount() {
    size_t n = 0;
    for (auto& r : S().routines)
        if (!r->finished && !r->stopRequested) ++n;
    return n;
}

RoutineRecord* Application::CreateTaskRecord(std::coroutine_handle<> root) {
    auto& s = S();
    auto record = std::make_unique<RoutineRecord>();
    record->id = s.nextRoutineId++;
    record->isTask = true;
    record->root = root;
    record->leaf = root;
    RoutineRecord* raw = record.get();
    s.routines.push_back(std::move(record));
    return raw;
}

namespace detail {
RoutineRecord* EnsureRecord(RoutinePromiseBase& promise, std::coroutine_handle<> handle) {
    if (!promise.record) promise.record = Application::CreateTaskRecord(handle);
    return promise.record;
}
RoutineRecord* PrepareWait(RoutinePromiseBase& promise, std::coroutine_handle<> handle) {
    RoutineRecord* r = EnsureRecord(promise, handle);
    r->leaf = handle;
    return r;
}
int64_t CurrentFrame() { return Time::FrameCount(); }
int64_t CurrentFixedStep() { return S().fixedStepCount; }
bool InEndOfFramePass() { return S().inEndOfFrame; }
double CurrentTime() { return Time::TimeAsDouble(); }
double CurrentRealtime() { return Time::RealtimeSinceStartupAsDouble(); }
}  // namespace detail

int64_t Application::FixedStepCount() { return S().fixedStepCount; }
bool Application::InEndOfFramePass() { return S().inEndOfFrame; }

int Application::AddFrameHook(FramePhase phase, std::function<void()> fn, int order) {
    auto& s = S();
    int id = s.nextHookId++;
    FrameHook hook{id, phase, order, std::move(fn)};
    auto it = std::upper_bound(s.hooks.begin(), s.hooks.end(), hook,
                               [](const FrameHook& a, const FrameHook& b) { return a.order < b.order; });
    s.hooks.insert(it, std::move(hook));
    return id;
}

void Application::RemoveFrameHook(int id) {
    std::erase_if(S().hooks, [&](const FrameHook& h) { return h.id == id; });
}

bool Application::IsInFrame() { return S().inFrame; }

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
    float clamped = std::min(deltaTime, t.maximumDeltaTime);
    t.deltaTime = clamped * t.timeScale;
    t.time += t.deltaTime;
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;

    SceneManager::Update();
    RunHooks(FramePhase::EarlyUpdate);

    while (t.timeScale > 0.0f && t.fixedTime + t.fixedDeltaTime <= t.time + 1e-7) {
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        s.fixedStepCount++;
        RunStarts();
        s.behaviours.ForEach([](Behaviour* b) {
            if (b->started_) Guarded(b, "FixedUpdate", [&] { b->FixedUpdate(); });
        });
        RoutinePass(WaitKind::FixedStep);
        RunHooks(FramePhase::PhysicsStep);
        t.inFixedStep = false;
    }

    RunStarts();
    RunHooks(FramePhase::PreUpdate);
    s.behaviours.ForEach([](Behaviour* b) {
        if (b->started_) Guarded(b, "Update", [&] { b->Update(); });
    });
    RoutinePass(WaitKind::NextFrame);
    RunHooks(FramePhase::PostUpdate);
    s.behaviours.ForEach([](Behaviour* b) {
        if (b->started_) Guarded(b, "LateUpdate", [&] { b->LateUpdate(); });
    });
    RunHooks(FramePhase::PostLateUpdate);

    s.inEndOfFrame = true;
    RoutinePass(WaitKind::EndOfFrame);
    s.inEndOfFrame = false;
    RunHooks(FramePhase::EndOfFrame);

    if (!s.timedDestroy.empty()) {
        double now = Time::TimeAsDouble();
        std::vector<TimedDestroy> due;
        std::erase_if(s.timedDestroy, [&](TimedDestroy& d) {
            if (!d.target) return true;
            if (d.at > now) return false;
            due.push_back(d);
            return true;
        });
        for (auto& d : due) s.pendingDestroy.push_back(d.target);
    }
    while (!s.pendingDestroy.empty()) {
        auto batch = std::move(s.pendingDestroy);
        s.pendingDestroy.clear();
        for (auto& ref : batch)
            if (auto* obj = ref.Get()) DestroyNow(obj);
    }
    CollectGarbage();
    s.inFrame = false;
}

namespace {
template <class F>
void ForEachActiveBehaviour(F&& fn) {
    std::vector<Ref<Behaviour>> refs;
    S().behaviours.ForEach([&](Behaviour* b) { refs.emplace_back(b); });
    for (auto& r : refs)
        if (auto* b = r.Get())
            if (b->IsActiveAndEnabled()) fn(b);
}
}  // namespace

void Application::SetPaused(bool paused) {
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
    s.quitting = true;
    SceneManager::Reset();
    for (auto& r : s.routines) r->stopRequested = true;  // tasks still suspended end here too
    CompactRoutines();
    CollectGarbage();
}

void Application::ResetForTests() {
    auto& s = S();
    s.quitting = true;
    SceneManager::Reset();
    for (auto& r : s.routines) r->stopRequested = true;
    s.resumeDepth = 0;
    CompactRoutines();
    // Suspended tasks with no record end with their frames.
    s.routines.clear();
    CollectGarbage();
    s.behaviours.Clear();
    s.pendingStart.clear();
    s.pendingAwake.clear();
    s.pendingDestroy.clear();
    s.timedDestroy.clear();
    s.hooks.clear();
    s.buildDepth = 0;
    s.fixedStepCount = 0;
    s.inEndOfFrame = false;
    s.inFrame = false;
    s.paused = false;
    s.focused = true;
    s.quitRequested = false;
    s.quitting = false;
    s.targetFrameRate = -1;
    s.quittingEvent.Clear();
    Time::Mutable() = Time::State{};
}

}  // namespace Engine
