/*
 * Tests what happens when objects are destroyed while hooks, scene changes or other destructions
 * are under way. A behaviour with pluggable callbacks lets each test act from inside OnDisable or
 * OnDestroy, and counters held outside the objects show how often each hook ran. Refs show whether
 * an object is still alive after the runner has advanced some frames. Deferred destruction needs
 * those frames to take effect, so the checks come after them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/routines/Task.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// Counts its hooks; the test wires what it does on disable and destroy.
class Hooked : public Behaviour {
public:
    int awakes = 0;
    int updates = 0;
    int disables = 0;
    int destroys = 0;
    // Either callback may stay unset; the hook then only counts.
    std::function<void(Hooked&)> onDisable;
    std::function<void(Hooked&)> onDestroy;
    void Awake() override { ++awakes; }
    void Update() override { ++updates; }
    void OnDisable() override {
        // Counted before the callback runs, because the callback may destroy the very object this
        // belongs to.
        ++disables;
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        ++destroys;
        if (onDestroy) onDestroy(*this);
    }
};

class DestructionTest : public TestSupport::EngineTest {
protected:
    // The engine goes down first; then the builders a test registered are dropped so that they do
    // not reach the next test.
    void TearDown() override {
        EngineTest::TearDown();
        SceneRegistry::Clear();
    }
};

TEST_F(DestructionTest, OnDestroyMayDestroyItsOwnObjectOrItsParentAtOnce) {
    struct Case {
        const char* name;
        bool destroyParent;
        bool immediate;
    };
    const Case cases[] = {
        {"own object, deferred destroy", false, false},
        {"own object, immediate destroy", false, true},
        {"parent, deferred destroy", true, false},
        {"parent, immediate destroy", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& runner = Runner();
        auto* parent = GameObject::Create("parent");
        auto* parentHook = parent->AddComponent<Hooked>();
        auto* child = GameObject::Create("child");
        child->SetParent(parent);
        auto* childHook = child->AddComponent<Hooked>();
        bool destroyParent = c.destroyParent;
        // Destroys from inside a destruction already in progress. With the parent as target, the
        // call goes back up to the object whose teardown may have led here.
        childHook->onDestroy = [destroyParent](Hooked& h) {
            GameObject* go = h.gameObject();
            Object::DestroyImmediate(destroyParent ? go->Parent() : go);
        };
        // Kept in the test rather than read from the hooks, which are gone by the time of the
        // checks.
        int parentDestroys = 0, childDestroys = 0;
        parentHook->onDestroy = [&](Hooked&) { ++parentDestroys; };
        // Wraps the callback set above: inner copies it before the assignment replaces it, so the
        // child is counted first and then carries out its destroy.
        childHook->onDestroy = [&, inner = childHook->onDestroy](Hooked& h) {
            ++childDestroys;
            inner(h);
        };
        // The raw pointers dangle after the destroy; the Refs can still be asked and then read
        // false.
        Ref<GameObject> parentRef(parent), childRef(child);
        if (c.immediate)
            Object::DestroyImmediate(parent);
        else
            Object::Destroy(parent);
        runner.RunFrames(2);
        EXPECT_FALSE(parentRef);
        EXPECT_FALSE(childRef);
        EXPECT_EQ(parentDestroys, 1);
        EXPECT_EQ(childDestroys, 1);
    }
}

TEST_F(DestructionTest, DestroyingAComponentWhoseOnDisableDestroysItsObjectCallsOnDestroyOnce) {
    auto& runner = Runner();
    auto* go = GameObject::Create("x");
    auto* hook = go->AddComponent<Hooked>();
    int disables = 0, destroys = 0;
    // Destroying the component disables it, and that hook destroys the whole object, which leads
    // back to the same component. Both counts must still end at 1.
    hook->onDisable = [&](Hooked& h) {
        ++disables;
        Object::DestroyImmediate(h.gameObject());
    };
    hook->onDestroy = [&](Hooked&) { ++destroys; };
    Ref<GameObject> goRef(go);
    runner.RunFrames(1);
    Object::Destroy(hook);
    runner.RunFrames(1);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(disables, 1);
    EXPECT_EQ(destroys, 1);
}

TEST_F(DestructionTest, HierarchyOfAnObjectBeingDestroyedCannotChange) {
    struct Case {
        const char* name;
        bool intoDying;  // else a dying child leaves for the scene root
        bool fromDisable;
    };
    const Case cases[] = {
        {"outsider joins the dying object in OnDestroy", true, false},
        {"outsider joins the dying object in OnDisable", true, true},
        {"dying child leaves in OnDestroy", false, false},
        {"dying child leaves in OnDisable", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& runner = Runner();
        // Each case expects exactly one error, so those of the case before must not be counted.
        Log().Clear();
        auto* dying = GameObject::Create("dying");
        auto* child = GameObject::Create("child");
        child->SetParent(dying);
        auto* childHook = child->AddComponent<Hooked>();
        auto* outsider = GameObject::Create("outsider");
        auto* outsiderHook = outsider->AddComponent<Hooked>();
        // Tries to change the hierarchy from inside the child's hook while its parent is being
        // destroyed. The attempt must be refused with one logged error and leave the parents as
        // they were.
        auto move = [&, intoDying = c.intoDying](Hooked&) {
            if (intoDying)
                outsider->SetParent(dying);
            else
                child->SetParent(nullptr);
        };
        (c.fromDisable ? childHook->onDisable : childHook->onDestroy) = move;
        Ref<GameObject> childRef(child);
        Ref<Hooked> outsiderRef(outsiderHook);
        runner.RunFrames(1);
        Object::Destroy(dying);
        runner.RunFrames(3);  // the outsider keeps updating; a destroyed one would be touched after free
        EXPECT_FALSE(childRef);
        ASSERT_TRUE(outsiderRef);
        EXPECT_EQ(outsider->Parent(), nullptr);
        // One frame before the destroy and three after it.
        EXPECT_EQ(outsiderHook->updates, 4);
        EXPECT_EQ(Log().Count(LogLevel::Error), 1u);
        // The outsider survives its case, so it is removed here before the next one begins.
        Object::DestroyImmediate(outsider);
    }
}

TEST_F(DestructionTest, ComponentAddedToADyingObjectNeverWakes) {
    auto& runner = Runner();
    auto* go = GameObject::Create("x");
    auto* hook = go->AddComponent<Hooked>();
    Ref<Hooked> late;
    // Starts at -1 so that a hook that never ran cannot pass for a component that never woke.
    int lateAwakes = -1;
    hook->onDestroy = [&](Hooked& h) {
        late = h.gameObject()->AddComponent<Hooked>();
        // Read at once, since the late component dies together with its object.
        lateAwakes = late->awakes;
    };
    runner.RunFrames(1);
    Object::Destroy(go);
    runner.RunFrames(3);
    // IsSet tells that the Ref was given a target, and its truth value whether that target is
    // still alive. Together they prove the component was made and then destroyed.
    ASSERT_TRUE(late.IsSet());
    EXPECT_FALSE(late);
    EXPECT_EQ(lateAwakes, 0);
}

TEST_F(DestructionTest, ObjectsMadeWhileAScenesObjectsAreDestroyedGoWithTheScene) {
    // A spawn-on-destroy pattern: the new object lands in the scene being torn down.
    static Ref<Hooked> spawned;
    // Static because the callbacks that use them capture nothing; their values outlast a case and
    // must be reset by hand.
    static int spawnedDestroys;
    spawned.Reset();
    spawnedDestroys = 0;
    SceneRegistry::Clear();
    SceneRegistry::RegisterBuilder("A", [](Scene) {
        auto* hook = GameObject::Create("spawner")->AddComponent<Hooked>();
        hook->onDestroy = [](Hooked&) {
            // IsSet stays true after the spawned object has died, so a case makes at most one.
            if (spawned.IsSet()) return;
            spawned = GameObject::Create("spawned")->AddComponent<Hooked>();
            spawned->onDestroy = [](Hooked&) { ++spawnedDestroys; };
        };
    });
    SceneRegistry::RegisterBuilder("B", [](Scene) { GameObject::Create("b"); });
    SceneRegistry::SetBuildList({"A", "B"});
    struct Case {
        const char* name;
        std::function<void(HeadlessRunner&)> teardown;
    };
    const Case cases[] = {
        {"single load of another scene",
         [](HeadlessRunner& r) {
             // A single load replaces A, so its spawner is destroyed along the way.
             SceneManager::LoadScene("B");
             r.RunFrames(3);
         }},
        {"additive unload", [](HeadlessRunner& r) {
             SceneManager::LoadScene("B", LoadSceneMode::Additive);
             r.RunFrames(1);
             SceneManager::UnloadSceneAsync("A");
             r.RunFrames(3);
         }},
        {"shutdown", [](HeadlessRunner& r) { r.Quit(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spawned.Reset();
        spawnedDestroys = 0;
        // Fetched anew on each pass, because the reset at the end of the loop ends the runner this
        // refers to.
        auto& r = Runner();
        SceneManager::LoadImmediately("A", LoadSceneMode::Single);
        r.RunFrames(1);
        c.teardown(r);
        ASSERT_TRUE(spawned.IsSet());
        EXPECT_FALSE(spawned);
        EXPECT_EQ(spawnedDestroys, 1);
        runner.reset();  // a fresh engine for the next case
    }
}

}  // namespace

namespace {

class Starter : public Behaviour {
public:
    // Shared by all instances, so the test sets it to 0 before counting.
    static inline int starts = 0;
    void Start() override { ++starts; }
    void OnEnable() override {
        // The lambda is a temporary that is gone after this statement while its endless routine
        // goes on, so it must not capture anything. As the routine never finishes by itself, the
        // number of running routines follows the number of live Starters.
        StartRoutine([]() -> Routine {
            for (;;) co_await NextFrame();
        }());
    }
};

TEST_F(DestructionTest, ManyObjectsDestroyedInOneFrameLeaveTheSurvivorsInOrder) {
    auto& runner = Runner();
    Starter::starts = 0;
    auto* parent = GameObject::Create("parent");
    std::vector<GameObject*> roots, children;
    for (int i = 0; i < 40; ++i) {
        auto* root = GameObject::Create("root " + std::to_string(i));
        root->AddComponent<Starter>();
        roots.push_back(root);
        auto* child = GameObject::Create("child " + std::to_string(i));
        child->transform()->SetParent(parent->transform());
        child->AddComponent<Starter>();
        children.push_back(child);
    }
    runner.RunFrames(1);
    // 40 roots and 40 children, each started once.
    ASSERT_EQ(Starter::starts, 80);
    // Every other root and child, a child whose parent dies too, and objects that never started.
    auto* unstarted = GameObject::Create("unstarted");
    unstarted->AddComponent<Starter>();
    // Destroyed before another frame runs, so its Start is still pending and must be dropped.
    Object::DestroyImmediate(unstarted);
    for (int i = 0; i < 40; i += 2) {
        Object::Destroy(roots[i]);
        Object::Destroy(children[i]);
    }
    // The loop above takes even indices only; this adds an odd root.
    Object::Destroy(roots[1]->transform()->gameObject());
    // Doomed twice, by its own Destroy and through its parent, which is still waiting for its
    // deferred destruction.
    auto* grandchild = GameObject::Create("grandchild");
    grandchild->transform()->SetParent(roots[1]->transform());
    Object::Destroy(grandchild);
    runner.RunFrames(2);
    EXPECT_EQ(Starter::starts, 80) << "a behaviour destroyed before its Start never starts";
    // 19 roots remain (40 less 20 even ones and root 1), plus 20 children.
    EXPECT_EQ(Application::RunningRoutineCount(), 39u);
    std::vector<std::string> names;
    for (auto* go : SceneManager::GetActiveScene().GetRootGameObjects()) names.push_back(go->Name());
    // The parent was created before the roots and so comes first; the odd roots from 3 to 39
    // follow in creation order.
    std::vector<std::string> expected{"parent"};
    for (int i = 3; i < 40; i += 2) expected.push_back("root " + std::to_string(i));
    EXPECT_EQ(names, expected);
    ASSERT_EQ(parent->ChildCount(), 20u);
    // Only odd children are left, so index 0 holds child 1 and index 19 holds child 39.
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        EXPECT_EQ(parent->Child(i)->Name(), "child " + std::to_string(2 * i + 1));
}

}  // namespace
