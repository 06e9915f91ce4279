/*
 * Checks when and in what order the engine calls the hooks of behaviours, and when destroyed
 * objects go away. Recorder hooks write "tag.Hook" strings through the global g_events into the
 * vector of the running fixture, and the tests compare that vector, or the part that Only picks
 * out, with the expected sequence. Since a tag is read when the hook runs, the moment of waking
 * decides whether it is already set. Frames advance when a test calls RunFrames, so frame time and
 * time scale determine the counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// Points at the events of the running LifecycleTest, so that hooks and free lambdas can reach
// them. It is null outside a test, and Record then drops the event.
std::vector<std::string>* g_events = nullptr;

void Record(const std::string& s) {
    if (g_events) g_events->push_back(s);
}

class Recorder : public Behaviour {
public:
    // Read when a hook runs, not when the component is added. AddComponent on an active object
    // wakes it before the caller can assign a tag, so those hooks record "?".
    std::string tag = "?";
    Recorder* peer = nullptr;  // wired by the builder; read in Awake
    std::string seenPeerTag;
    void Awake() override {
        Record(tag + ".Awake");
        if (peer) seenPeerTag = peer->tag;
    }
    void OnEnable() override { Record(tag + ".OnEnable"); }
    void Start() override { Record(tag + ".Start"); }
    void Update() override { Record(tag + ".Update"); }
    void LateUpdate() override { Record(tag + ".LateUpdate"); }
    void FixedUpdate() override { Record(tag + ".FixedUpdate"); }
    void OnDisable() override { Record(tag + ".OnDisable"); }
    void OnDestroy() override { Record(tag + ".OnDestroy"); }
};

class Early : public Recorder {
public:
    // A lower number runs earlier. A plain Recorder falls between -100 and 100, which the order
    // tests below rely on.
    static constexpr int kExecutionOrder = -100;
};
class Late : public Recorder {
public:
    static constexpr int kExecutionOrder = 100;
};

class Throwing : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events = &events;
    }
    void TearDown() override {
        // The base teardown runs while g_events is still set, so a hook called during it can still
        // record. The vector outlives this call because it is a member of the fixture.
        EngineTest::TearDown();
        g_events = nullptr;
    }
    // Keeps the events that end in the suffix, in their recorded order. The size check comes first
    // because the unsigned subtraction would wrap for an event shorter than the suffix. Pass the
    // leading dot: "Update" would also match "r.LateUpdate" and "r.FixedUpdate", while ".Update"
    // does not.
    std::vector<std::string> Only(const std::string& suffix) const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e);
        return out;
    }
    std::vector<std::string> events;
};

TEST_F(LifecycleTest, TemplateIsBuiltWholeBeforeAnyAwake) {
    Resources::RegisterTemplate("Pair", [] {
        auto* root = GameObject::Create("Pair");
        auto* a = root->AddComponent<Recorder>();
        a->tag = "a";
        Record("built a");
        auto* child = GameObject::Create("Child");
        child->transform()->SetParent(root->transform());
        auto* b = child->AddComponent<Recorder>();
        b->tag = "b";
        // Wired last, when both components exist. Since a wakes before b, reading "b" in a's Awake
        // shows that the tag and the link were set before the first hook ran.
        a->peer = b;
        Record("built b");
        return root;
    });
    auto* go = Resources::Instantiate("Pair");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Name(), "Pair(Clone)");
    // Both "built" events precede the first Awake, so hooks are held back until the builder has
    // returned. The objects then wake one after the other, with OnEnable right behind Awake.
    EXPECT_EQ(events, (std::vector<std::string>{"built a", "built b", "a.Awake", "a.OnEnable", "b.Awake",
                                                "b.OnEnable"}));
    EXPECT_EQ(go->GetComponent<Recorder>()->seenPeerTag, "b");
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstUpdateAndOnlyOnce) {
    auto& runner = Runner();
    auto* go = GameObject::Create("x");
    go->AddComponent<Recorder>()->tag = "r";
    // The object is active, so both hooks ran inside AddComponent, before the tag was assigned.
    // Start is not among them; it waits for the first frame.
    EXPECT_EQ(events, (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
    events.clear();
    runner.RunFrames(2);
    auto updates = Only(".Update");
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(Only(".Start").size(), 1u);
    auto start = std::find(events.begin(), events.end(), "r.Start");
    auto firstUpdate = std::find(events.begin(), events.end(), "r.Update");
    EXPECT_LT(start, firstUpdate);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    auto& runner = Runner();
    auto* go = GameObject::Create("x");
    // Must come before AddComponent. On an inactive object Awake is held back, so the tag is
    // already "r" when the activation below wakes the component.
    go->SetActive(false);
    go->AddComponent<Recorder>()->tag = "r";
    runner.RunFrames(1);
    EXPECT_TRUE(events.empty());
    go->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(events.back(), "r.OnDisable");
}

TEST_F(LifecycleTest, UpdateFollowsExecutionOrderThenCreationOrder) {
    auto& runner = Runner();
    auto* go = GameObject::Create("x");
    // Added in an order that differs from the expected one. The two plain recorders share an
    // execution order, so their creation order decides between them.
    go->AddComponent<Late>()->tag = "late";
    go->AddComponent<Recorder>()->tag = "mid1";
    go->AddComponent<Early>()->tag = "early";
    go->AddComponent<Recorder>()->tag = "mid2";
    runner.RunFrames(1);
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"early.Update", "mid1.Update", "mid2.Update", "late.Update"}));
    EXPECT_EQ(Only(".LateUpdate"),
              (std::vector<std::string>{"early.LateUpdate", "mid1.LateUpdate", "mid2.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto& runner = Runner();
    auto* go = GameObject::Create("x");
    auto* r = go->AddComponent<Recorder>();
    r->tag = "r";
    // A Ref turns false once its object is destroyed, whereas the raw pointers r and go would
    // dangle and must not be used after the second frame.
    Ref<Recorder> ref(r);
    Ref<GameObject> goRef(go);
    runner.RunFrames(1);
    // Destruction is only scheduled here. The frame run below carries it out at its end, calling
    // OnDisable directly before OnDestroy.
    Object::Destroy(go);
    EXPECT_TRUE(ref);  // still alive until the frame ends
    EXPECT_TRUE(goRef);
    runner.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(events.back(), "r.OnDestroy");
    EXPECT_EQ(*(events.end() - 2), "r.OnDisable");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    auto& runner = Runner();
    runner.SetFrameTime(0.1f);
    auto* go = GameObject::Create("x");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // Four frames of 0.1 s make 0.4 s, short of the 0.5 s delay. Two more reach 0.6 s, so the
    // result does not hang on float rounding at exactly 0.5 s.
    runner.RunFrames(4);
    EXPECT_TRUE(ref);
    runner.RunFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesTheObjectAndItsRefReadsNull) {
    auto& runner = Runner();
    auto* go = GameObject::Create("x");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    // Takes effect at once, without a frame in between. The object itself stays valid, so it can
    // still be asked for the component.
    Object::DestroyImmediate(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    runner.RunFrames(1);
    EXPECT_TRUE(Only(".Update").empty());
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    auto& runner = Runner();
    auto* go = GameObject::Create("x");
    // Added before the recorder and with the same default order, so its Update throws first. The
    // recorder's single Update then shows that the exception did not end the pass.
    go->AddComponent<Throwing>();
    go->AddComponent<Recorder>()->tag = "r";
    runner.RunFrames(1);
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "boom"));
    EXPECT_EQ(Only(".Update").size(), 1u);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    auto& runner = Runner();
    Time::SetFixedDeltaTime(0.02f);
    runner.SetFrameTime(0.05f);
    auto* go = GameObject::Create("x");
    go->AddComponent<Recorder>()->tag = "r";
    // 0.2 s divided by the fixed step of 0.02 s gives the 10 steps expected below.
    runner.RunFrames(4);  // 0.2 s
    EXPECT_EQ(Only(".FixedUpdate").size(), 10u);
    events.clear();
    // At scale 0 no scaled time builds up, so no fixed step comes due. Update still runs once a
    // frame, with a delta of 0, while the unscaled delta keeps the real 0.05 s.
    Time::SetTimeScale(0.0f);
    runner.RunFrames(4);
    EXPECT_TRUE(Only(".FixedUpdate").empty());
    EXPECT_EQ(Only(".Update").size(), 4u);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.05f);
}

TEST_F(LifecycleTest, DisablingABehaviourStopsItsUpdatesButNotItsObject) {
    auto& runner = Runner();
    auto* go = GameObject::Create("x");
    auto* r = go->AddComponent<Recorder>();
    r->tag = "r";
    runner.RunFrames(1);
    r->SetEnabled(false);
    EXPECT_EQ(events.back(), "r.OnDisable");
    events.clear();
    runner.RunFrames(2);
    EXPECT_TRUE(events.empty());
    r->SetEnabled(true);
    runner.RunFrames(1);
    // Whether a fixed step falls into this one frame depends on the time left over from earlier
    // frames, so it is taken out before the exact comparison. Start is absent from the expected
    // list because enabling again does not repeat it.
    std::erase(events, "r.FixedUpdate");
    EXPECT_EQ(events, (std::vector<std::string>{"r.OnEnable", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, GetComponentFindsInterfacesInChildrenAndParents) {
    struct IMarker {
        virtual ~IMarker() = default;
    };
    // IMarker is unrelated to Behaviour and is the second base, so its address can differ from
    // that of the component. The lookups have to return the converted pointer, not the component's
    // own address.
    struct Marked : Behaviour, IMarker {};
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    auto* m = child->AddComponent<Marked>();
    EXPECT_EQ(root->GetComponentInChildren<IMarker>(), static_cast<IMarker*>(m));
    EXPECT_EQ(child->GetComponentInParent<IMarker>(), static_cast<IMarker*>(m));
    // The plain lookup covers the object's own components, not those of its children.
    EXPECT_EQ(root->GetComponent<IMarker>(), nullptr);
    Ref<IMarker> ref(static_cast<IMarker*>(m));
    EXPECT_TRUE(ref);
    // Destroying the object destroys its component too, and the Ref held through the interface
    // notices it.
    Object::DestroyImmediate(child);
    EXPECT_FALSE(ref);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ObjectsThatWakeTogetherWakeAndStartInExecutionOrder) {
    SceneRegistry::Clear();
    // Creates the objects in the order plain, late, early, so a result in creation order would
    // fail. They wake as a group, sorted by execution order, with Awake, OnEnable and Start each
    // following the same order.
    SceneRegistry::RegisterBuilder("OrderScene", [](Scene) {
        GameObject::Create("plain")->AddComponent<Recorder>()->tag = "plain";
        GameObject::Create("late")->AddComponent<Late>()->tag = "late";
        GameObject::Create("early")->AddComponent<Early>()->tag = "early";
    });
    SceneRegistry::SetBuildList({"OrderScene"});
    auto& runner = Runner();
    SceneManager::LoadScene("OrderScene");
    runner.RunFrames(2);
    EXPECT_EQ(Only(".Awake"), (std::vector<std::string>{"early.Awake", "plain.Awake", "late.Awake"}));
    EXPECT_EQ(Only(".OnEnable"), (std::vector<std::string>{"early.OnEnable", "plain.OnEnable", "late.OnEnable"}));
    EXPECT_EQ(Only(".Start"), (std::vector<std::string>{"early.Start", "plain.Start", "late.Start"}));

    events.clear();
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    parent->AddComponent<Recorder>()->tag = "p";
    auto* child = GameObject::Create("child");
    // Parenting comes before AddComponent. The child was created active, and its component would
    // wake at once if it were not already under an inactive parent.
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Early>()->tag = "c";
    // Wakes parent and child as one group, so the child's Early component at -100 comes before the
    // parent's plain recorder. Hierarchy does not decide the order.
    parent->SetActive(true);
    EXPECT_EQ(Only(".Awake"), (std::vector<std::string>{"c.Awake", "p.Awake"}));
}

TEST_F(LifecycleTest, FixedStepRoutinesResumeAfterThePhysicsStepOfTheirStep) {
    auto& runner = Runner();
    // Frame time equals the fixed step, so a frame holds one step and two frames give two rounds
    // of the expected sequence.
    runner.SetFrameTime(0.02f);
    Time::SetFixedDeltaTime(0.02f);
    Application::AddFrameHook(FramePhase::PhysicsStep, [] { Record("physics"); });
    auto* r = GameObject::Create("x")->AddComponent<Recorder>();
    r->tag = "r";
    // The lambda must not capture anything. The closure is a temporary that dies with this
    // statement, while the coroutine it returned goes on and would reach captures through the dead
    // closure. The counter i lives in the coroutine's own frame.
    r->StartRoutine([]() -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await FixedStep();
            Record("routine");
        }
    }());
    runner.RunFrames(2);
    std::vector<std::string> fixed;
    for (auto& e : events)
        if (e == "physics" || e == "routine" || e == "r.FixedUpdate") fixed.push_back(e);
    EXPECT_EQ(fixed, (std::vector<std::string>{"r.FixedUpdate", "physics", "routine", "r.FixedUpdate", "physics",
                                               "routine"}));
}

TEST_F(LifecycleTest, ASlowFrameRunsABoundedNumberOfFixedSteps) {
    struct Case {
        float frame, timeScale, fixedStep;
        int64_t maxSteps;
    };
    // The cap of 1/3 s divided by 0.02 s is 16.7, so a frame runs 16 or 17 steps depending on the
    // leftover time. That is why the loop also accepts one step below the maximum. In the third
    // row 0.2 s at 0.0001 s would need 2000 steps, and the limit on steps per frame applies
    // instead.
    const Case cases[] = {
        {5.0f, 4.0f, 0.02f, 17},  // the scaled feed is capped like the frame time: 1/3 s of steps
        {5.0f, 1.0f, 0.02f, 17},
        {0.2f, 1.0f, 0.0001f, Application::kMaximumFixedStepsPerFrame},
        {0.02f, 1.0f, 0.02f, 1},
    };
    auto& runner = Runner();
    for (const auto& c : cases) {
        Time::SetFixedDeltaTime(c.fixedStep);
        Time::SetTimeScale(c.timeScale);
        runner.SetFrameTime(c.frame);
        for (int frame = 0; frame < 3; ++frame) {
            int64_t before = Application::FixedStepCount();
            runner.RunFrames(1);
            int64_t steps = Application::FixedStepCount() - before;
            EXPECT_LE(steps, c.maxSteps) << c.frame << " s at " << c.timeScale << ", step " << c.fixedStep;
            EXPECT_GE(steps, c.maxSteps - 1) << c.frame << " s at " << c.timeScale << ", step " << c.fixedStep;
        }
        // Time for which no step was run must not pile up as a backlog, so after the three frames
        // fixed time is at most about one step behind.
        EXPECT_LE(Time::time() - Time::FixedTime(), c.fixedStep + 1e-4f) << "fixed time keeps up with game time";
    }
}

}  // namespace
