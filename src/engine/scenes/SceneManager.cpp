/*
 * Keeps all scenes and their root objects in one shared state and applies requested loads and
 * unloads once per frame. The load and unload calls check their arguments and queue a request;
 * Update then runs the synchronous loads, the unloads and one step of the oldest asynchronous
 * load, in that order. Both kinds of load end in LoadImmediately, which makes the scene, runs its
 * builder and raises the events. A Scene is just a number looked up here on each query, so a
 * handle to an erased scene reads as invalid instead of dangling.
 */
#include "engine/scenes/SceneManager.h"

#include <algorithm>
#include <deque>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/scenes/SceneRegistry.h"

namespace Engine {
namespace {

// Owns the scene's root objects. While sceneUnloaded listeners run, the entry still exists with
// loaded false, so they can read its name and build index.
struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = true;
    std::vector<std::unique_ptr<GameObject>> roots;
};

struct LoadRequest {
    std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
    std::string name;
    LoadSceneMode mode;
    // Counts the updates spent at the front of the async queue; synchronous loads leave it at 0.
    int frames = 0;
};

// Refers to the scene by handle, since an earlier request in the same update may already have
// erased it.
struct UnloadRequest {
    std::shared_ptr<AsyncOperation> op;
    int handle;
};

// Opens the protected completion and progress members to this file. The operations queued here are
// all of this type, which is what makes the static_casts in Update valid.
class SceneOperation : public AsyncOperation {
public:
    using AsyncOperation::Complete;
    void SetProgress(float p) { progress_ = p; }
};

// Handles start at 1, so 0 in active, ddol and buildTarget means none.
struct ManagerState {
    std::map<int, std::unique_ptr<SceneData>> scenes;  // by handle: creation order
    // Reset leaves this counter alone, so a handle kept from before a Reset cannot match a later
    // scene.
    int nextHandle = 1;
    int active = 0;
    int ddol = 0;
    // The scene being built by LoadImmediately; CreationTarget prefers it to the active one.
    int buildTarget = 0;
    std::vector<LoadRequest> pendingSync;
    std::deque<LoadRequest> asyncLoads;
    std::vector<UnloadRequest> unloads;
    int loadFrames = 3;
    Event<Scene, LoadSceneMode> loadedEvent;
    Event<Scene> unloadedEvent;
    Event<Scene, Scene> activeChangedEvent;
};

ManagerState& M() {
    static ManagerState m;
    return m;
}

// The pointer survives insertions into the map, because the data sits behind a unique_ptr, but not
// the erase in Unload or the clear in Reset.
SceneData* Find(int handle) {
    auto& m = M();
    auto it = m.scenes.find(handle);
    return it == m.scenes.end() ? nullptr : it->second.get();
}

// The new scene counts as loaded at once, even before a builder has filled it.
SceneData& NewScene(const std::string& name, int buildIndex) {
    auto& m = M();
    auto data = std::make_unique<SceneData>();
    data->handle = m.nextHandle++;
    data->name = name;
    data->buildIndex = buildIndex;
    auto& ref = *data;
    m.scenes[ref.handle] = std::move(data);
    return ref;
}

// Returns a copy in ascending handle order, so callers may unload scenes while looping over it.
// Leaving out the persistent scene here is what keeps it out of counts, name lookups and Single
// loads.
std::vector<int> LoadedHandles() {
    auto& m = M();
    std::vector<int> out;
    for (auto& [h, s] : m.scenes)
        if (h != m.ddol && s->loaded) out.push_back(h);
    return out;
}

// A std::exception thrown by a listener is logged and stops here, so the scene change in progress
// can finish. Other exception types pass through.
template <class E, class... A>
void RaiseSafely(E& event, const char* what, A... args) {
    try {
        event.Raise(args...);
    } catch (const std::exception& e) {
        Log::Exception(std::string(what) + ": " + e.what());
    }
}


// The new handle is stored before the event, so a listener asking for the active scene gets the
// new one. Setting the scene that is already active raises nothing.
void SetActiveInternal(int handle) {
    auto& m = M();
    if (m.active == handle) return;
    Scene previous(m.active);
    m.active = handle;
    RaiseSafely(m.activeChangedEvent, "activeSceneChanged", previous, Scene(handle));
}

void Unload(int handle) {
    auto& m = M();
    SceneData* data = Find(handle);
    if (!data || !data->loaded) return;
    // Roots go while the scene still counts as loaded, so objects their teardown creates can still
    // land in it and be destroyed by the same call.
    SceneManager::DestroyRoots(data->handle);
    // Clearing the flag first takes the scene out of LoadedHandles, so it cannot be picked as its
    // own successor. With scenes 1, 2 and 3 loaded and 1 active, 2 comes next.
    data->loaded = false;
    // The next active scene is chosen before the listeners run, so what they create lands there.
    int next = 0;
    if (m.active == handle) {
        auto rest = LoadedHandles();
        next = rest.empty() ? 0 : rest.front();
        m.active = next;
    }
    RaiseSafely(m.unloadedEvent, "sceneUnloaded", Scene(handle));
    m.scenes.erase(handle);
    // Skipped when no scene is left, or when an unload listener has made another scene active,
    // which raised its own event. The old handle is already invalid here.
    if (next && m.active == next)
        RaiseSafely(m.activeChangedEvent, "activeSceneChanged", Scene(handle), Scene(next));
}

AsyncOperationPtr QueueAsync(const std::string& name, LoadSceneMode mode) {
    if (!SceneRegistry::CanLoad(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
        return nullptr;
    }
    // The queue and the caller share the operation, so the load goes on even if the caller drops
    // its pointer.
    auto op = std::make_shared<SceneOperation>();
    M().asyncLoads.push_back({op, name, mode, 0});
    return op;
}

}  // namespace

bool SceneManager::IsValidHandle(int handle) { return Find(handle) != nullptr; }
bool SceneManager::IsLoadedHandle(int handle) {
    auto* d = Find(handle);
    return d && d->loaded;
}
std::string SceneManager::NameOf(int handle) {
    auto* d = Find(handle);
    return d ? d->name : std::string();
}
int SceneManager::BuildIndexOf(int handle) {
    auto* d = Find(handle);
    // -1 stands both for an unknown handle and for a scene made at run time.
    return d ? d->buildIndex : -1;
}

bool Scene::IsValid() const { return SceneManager::IsValidHandle(handle_); }
bool Scene::IsLoaded() const { return SceneManager::IsLoadedHandle(handle_); }
std::string Scene::Name() const { return SceneManager::NameOf(handle_); }
int Scene::BuildIndex() const { return SceneManager::BuildIndexOf(handle_); }
std::vector<GameObject*> Scene::GetRootGameObjects() const { return SceneManager::Roots(handle_); }
// Counts living roots only, and builds the whole list to do so.
int Scene::RootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

Scene SceneManager::GetActiveScene() { return Scene(M().active); }

bool SceneManager::SetActiveScene(Scene scene) {
    auto* d = Find(scene.Handle());
    // The persistent scene is refused because CreationTarget would otherwise put ordinary new
    // objects into it.
    if (!d || !d->loaded || scene.Handle() == M().ddol) {
        Log::Error("SceneManager.SetActiveScene failed; scene is not loaded and therefore cannot be set active");
        return false;
    }
    SetActiveInternal(scene.Handle());
    return true;
}

int SceneManager::SceneCount() { return static_cast<int>(LoadedHandles().size()); }

// The index is a position among the loaded scenes in creation order, not a build index, and it
// shifts when an earlier scene is unloaded. With handles 2, 5 and 6 loaded, index 1 gives 5.
Scene SceneManager::GetSceneAt(int index) {
    auto handles = LoadedHandles();
    if (index < 0 || index >= static_cast<int>(handles.size())) return Scene();
    return Scene(handles[static_cast<size_t>(index)]);
}

// When several loaded scenes share the name, the oldest one is returned.
Scene SceneManager::GetSceneByName(const std::string& name) {
    for (int h : LoadedHandles())
        if (Find(h)->name == name) return Scene(h);
    return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (int h : LoadedHandles())
        if (Find(h)->buildIndex == buildIndex) return Scene(h);
    return Scene();
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!SceneRegistry::CanLoad(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    // The scene does not exist until Update runs, so looking it up by name right after this call
    // does not find it.
    M().pendingSync.push_back({nullptr, name, mode, 0});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    auto name = SceneRegistry::NameOf(buildIndex);
    if (!name) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded.");
        return;
    }
    // The index is turned into a name now, so a later change of the build list does not redirect
    // the queued request.
    LoadScene(*name, mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return QueueAsync(name, mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto name = SceneRegistry::NameOf(buildIndex);
    if (!name) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded.");
        return nullptr;
    }
    return QueueAsync(*name, mode);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene scene) {
    auto& m = M();
    auto* d = Find(scene.Handle());
    if (!d || !d->loaded || scene.Handle() == m.ddol) {
        Log::Error("Scene to unload is invalid");
        return nullptr;
    }
    // Unloads already asked for this frame count as done.
    auto queued = [&](int h) {
        return std::any_of(m.unloads.begin(), m.unloads.end(), [&](const UnloadRequest& u) { return u.handle == h; });
    };
    auto handles = LoadedHandles();
    // At least one other loaded scene must remain that is not queued for unloading. With scenes 1
    // and 2 loaded, unloading 1 is accepted, and a request for 2 in the same frame is then
    // refused.
    if (std::none_of(handles.begin(), handles.end(), [&](int h) { return h != scene.Handle() && !queued(h); })) {
        Log::Error("Unloading the last loaded scene " + d->name + " is not supported.");
        return nullptr;
    }
    auto op = std::make_shared<SceneOperation>();
    m.unloads.push_back({op, scene.Handle()});
    return op;
}

// An unknown name gives the default scene, which the other overload logs as invalid and answers
// with null.
AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) { return UnloadSceneAsync(GetSceneByName(name)); }

Scene SceneManager::CreateScene(const std::string& name) {
    // Only scenes made here need a free name; LoadImmediately does not check, so one scene can be
    // loaded additively twice.
    if (GetSceneByName(name).IsValid()) {
        Log::Error("A scene named '" + name + "' already exists.");
        return Scene();
    }
    return Scene(NewScene(name, -1).handle);
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene scene) {
    // Only living root objects can move; a child belongs to its parent and is ignored without a
    // message.
    if (!go || !go->IsAlive() || go->Parent()) return;
    if (!IsLoadedHandle(scene.Handle())) return;
    // Releasing and adopting within the same scene would push the object to the end of the root
    // order.
    if (go->sceneHandle_ == scene.Handle()) return;
    auto owned = ReleaseRoot(go);
    if (owned) AdoptRoot(scene, std::move(owned));
}

bool SceneManager::CanLoad(const std::string& name) { return SceneRegistry::CanLoad(name); }

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return M().loadedEvent; }
Event<Scene>& SceneManager::sceneUnloaded() { return M().unloadedEvent; }
Event<Scene, Scene>& SceneManager::activeSceneChanged() { return M().activeChangedEvent; }

// Update reads this value each frame, so a change also affects loads already queued.
void SceneManager::SetLoadFrames(int frames) { M().loadFrames = std::max(frames, 0); }

Scene SceneManager::DontDestroyOnLoadScene() {
    auto& m = M();
    // Made on first request and kept through Single loads; Reset removes it.
    if (!m.ddol) m.ddol = NewScene("DontDestroyOnLoad", -1).handle;
    return Scene(m.ddol);
}

Scene SceneManager::CreationTarget() {
    auto& m = M();
    if (m.buildTarget && IsLoadedHandle(m.buildTarget)) return Scene(m.buildTarget);
    if (m.active && IsLoadedHandle(m.active)) return Scene(m.active);
    // Gives objects created before any scene is loaded an owner. It becomes active without raising
    // activeSceneChanged.
    auto& untitled = NewScene("Untitled", -1);
    m.active = untitled.handle;
    return Scene(untitled.handle);
}

void SceneManager::AdoptRoot(Scene scene, std::unique_ptr<GameObject> go) {
    auto* d = Find(scene.Handle());
    // An unknown handle falls back to the creation target, so the object still gets an owner; the
    // handle stored below is therefore the one of the scene found.
    if (!d) d = Find(CreationTarget().Handle());
    go->sceneHandle_ = d->handle;
    go->parent_ = nullptr;
    d->roots.push_back(std::move(go));
}

// Hands ownership to the caller, who must place the object somewhere, since dropping the result
// destroys it. Null means it was not a root of its scene.
std::unique_ptr<GameObject> SceneManager::ReleaseRoot(GameObject* go) {
    auto* d = Find(go->sceneHandle_);
    if (!d) return nullptr;
    // From the back: the usual caller reparents an object it has just created.
    auto rit = std::find_if(d->roots.rbegin(), d->roots.rend(), [&](auto& r) { return r.get() == go; });
    if (rit == d->roots.rend()) return nullptr;
    // base() of a reverse iterator points one past its element, so it is advanced first. For roots
    // a, b, c with rit at b, base() would give c, while next(rit).base() gives b.
    auto it = std::next(rit).base();
    auto owned = std::move(*it);
    d->roots.erase(it);
    go->sceneHandle_ = 0;
    return owned;
}

// Objects made by OnDisable or OnDestroy while the scene is torn down go with it.
void SceneManager::DestroyRoots(int handle) {
    auto* data = Find(handle);
    if (!data) return;
    // Teardown may add new roots, so passes repeat until none are left; the limit of 64 stops
    // objects that keep creating replacements from looping forever.
    for (int pass = 0; pass < 64 && !data->roots.empty(); ++pass) {
        // Raw pointers are copied out because the root vector may grow while the batch runs.
        std::vector<Object*> roots;
        for (auto& r : data->roots) roots.push_back(r.get());
        Application::DestroyBatch(roots);
        BuryDestroyedRoots(handle);  // also the roots that were dead before the batch
    }
    // Roots left after the last pass are buried without another DestroyBatch.
    while (!data->roots.empty()) {
        Application::Bury(std::move(data->roots.back()));
        data->roots.pop_back();
    }
}

void SceneManager::BuryDestroyedRoots(int handle) {
    auto* d = Find(handle);
    if (!d) return;
    auto& roots = d->roots;
    // The stable partition keeps the living roots in their order, which RootIndex reports.
    auto kept = std::stable_partition(roots.begin(), roots.end(), [](auto& r) { return r->IsAlive(); });
    for (auto it = kept; it != roots.end(); ++it) {
        (*it)->sceneHandle_ = 0;
        Application::Bury(std::move(*it));
    }
    // The tail holds only emptied pointers by now, so erasing it frees no objects.
    roots.erase(kept, roots.end());
}

// Skips destroyed roots that are still stored and waiting to be buried.
std::vector<GameObject*> SceneManager::Roots(int handle) {
    std::vector<GameObject*> out;
    if (auto* d = Find(handle))
        for (auto& r : d->roots)
            if (r->IsAlive()) out.push_back(r.get());
    return out;
}

// Position in the stored list, where destroyed roots not yet buried also count.
int SceneManager::RootIndex(GameObject* go) {
    auto* d = Find(go->sceneHandle_);
    if (!d) return -1;
    for (size_t i = 0; i < d->roots.size(); ++i)
        if (d->roots[i].get() == go) return static_cast<int>(i);
    return -1;
}

void SceneManager::SetRootIndex(GameObject* go, int index) {
    auto* d = Find(go->sceneHandle_);
    if (!d) return;
    auto owned = ReleaseRoot(go);
    if (!owned) return;
    // Clamped after the release, so the index is the final position. Moving a to 2 in a, b, c
    // leaves b, c and inserts at 2, giving b, c, a; an index of 99 does the same.
    index = std::clamp(index, 0, static_cast<int>(d->roots.size()));
    // ReleaseRoot cleared the handle, so it has to be set again.
    owned->sceneHandle_ = d->handle;
    d->roots.insert(d->roots.begin() + index, std::move(owned));
}

void SceneManager::LoadImmediately(const std::string& name, LoadSceneMode mode) {
    auto& m = M();
    // Looked up before anything is unloaded, so a missing builder leaves the current scenes in
    // place.
    const auto* builder = SceneRegistry::FindBuilder(name);
    if (!builder) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has no builder.");
        return;
    }
    if (mode == LoadSceneMode::Single) {
        // The active scene goes last, so no scene on its way out becomes active.
        auto handles = LoadedHandles();
        // Handles 1, 2, 3 with 2 active become 1, 3, 2.
        std::stable_partition(handles.begin(), handles.end(), [&](int h) { return h != m.active; });
        for (int h : handles) Unload(h);
    }
    SceneData& data = NewScene(name, SceneRegistry::BuildIndexOf(name));
    int handle = data.handle;
    // Saved and restored rather than cleared, so a load started inside another builder gives the
    // outer scene its target back.
    int previousTarget = m.buildTarget;
    int previousActive = m.active;
    {
        Application::BuildScope scope;
        m.buildTarget = handle;
        try {
            (*builder)(Scene(handle));
        } catch (const std::exception& e) {
            // A failed builder does not undo the load: the scene keeps what was made, and
            // sceneLoaded is still raised.
            Log::Exception("Building scene '" + name + "' failed: " + e.what());
        }
        // Set inside the build scope, so Awake and OnEnable already see this scene as active. An
        // additive load takes over only when no scene is active.
        if (mode == LoadSceneMode::Single || !m.active) m.active = handle;
    }  // Awake and OnEnable run here; what they create belongs to this scene too
    // Has to wait until the scope has closed, or objects created in Awake would go to the previous
    // target.
    m.buildTarget = previousTarget;
    if (m.active != previousActive)
        RaiseSafely(m.activeChangedEvent, "activeSceneChanged", Scene(previousActive), Scene(m.active));
    RaiseSafely(m.loadedEvent, "sceneLoaded", Scene(handle), mode);
}

void SceneManager::Update() {
    auto& m = M();
    // The queue is taken whole, so a load requested by a builder or listener waits for the next
    // update and cannot disturb this loop.
    auto sync = std::move(m.pendingSync);
    m.pendingSync.clear();
    for (auto& r : sync) LoadImmediately(r.name, r.mode);

    auto unloads = std::move(m.unloads);
    m.unloads.clear();
    for (auto& u : unloads) {
        Unload(u.handle);
        // Completes even if the scene was already gone, for instance after a Single load above, so
        // its waiters are released.
        static_cast<SceneOperation*>(u.op.get())->Complete();
    }

    if (m.asyncLoads.empty()) return;
    auto& head = m.asyncLoads.front();
    auto* op = static_cast<SceneOperation*>(head.op.get());
    // With 3 load frames, progress reads 0.3, 0.6 and 0.9 on three updates, and the fourth
    // activates the scene.
    if (head.frames < m.loadFrames) {
        head.frames++;
        op->SetProgress(0.9f * static_cast<float>(head.frames) / static_cast<float>(std::max(m.loadFrames, 1)));
        return;
    }
    op->SetProgress(0.9f);
    // A load held back here also holds up the ones queued behind it.
    if (!op->AllowSceneActivation()) return;
    // Taken off the queue before the load runs code of the game; the local request keeps the
    // operation alive until it completes.
    LoadRequest request = std::move(head);
    m.asyncLoads.pop_front();
    LoadImmediately(request.name, request.mode);
    // Comes after sceneLoaded, so those listeners still see the operation as not done.
    static_cast<SceneOperation*>(request.op.get())->Complete();
}

void SceneManager::Reset() {
    auto& m = M();
    // Teardown of one scene may create objects in another (or a new one).
    for (int pass = 0; pass < 64; ++pass) {
        std::vector<int> handles;
        // Goes through the whole map, so unlike LoadedHandles it includes the persistent scene.
        for (auto& [h, s] : m.scenes)
            if (!s->roots.empty()) handles.push_back(h);
        if (handles.empty()) break;
        for (int h : handles)
            DestroyRoots(h);
    }
    // The remaining entries go without unload or active-scene events, and operations still queued
    // are dropped without being completed.
    m.scenes.clear();
    m.active = 0;
    m.ddol = 0;
    m.buildTarget = 0;
    m.pendingSync.clear();
    m.asyncLoads.clear();
    m.unloads.clear();
    m.loadFrames = 3;
    m.loadedEvent.Clear();
    m.unloadedEvent.Clear();
    m.activeChangedEvent.Clear();
}

}  // namespace Engine
