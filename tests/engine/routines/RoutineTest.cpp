/*
 * Checks when routines and tasks start, resume and end, by stepping the engine frame by frame and
 * looking at what the coroutines have recorded. Most coroutines here write through references to
 * locals of the test, which therefore have to outlive them. Starting a routine or calling a task
 * runs it at once up to its first suspension; after that the runner's frames drive it. A routine
 * also depends on its host behaviour and ends with it, which is what the tests on stopping,
 * destruction and scene loading rely on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routines/Task.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class Host : public Behaviour {};

class RoutineTest : public TestSupport::EngineTest {
protected:
    Host* MakeHost() { return GameObject::Create("host")->AddComponent<Host>(); }
};

// The first entry is a plain marker and the later two are frame numbers, so the list shows both
// how far the routine got and in which frame.
Routine Steps(std::vector<int>& out) {
    out.push_back(1);
    co_await NextFrame();
    out.push_back(Time::FrameCount());
    co_await NextFrame();
    out.push_back(Time::FrameCount());
}

TEST_F(RoutineTest, RunsToFirstSuspensionAtOnceThenOncePerFrame) {
    auto& runner = Runner();
    std::vector<int> out;
    auto handle = MakeHost()->StartRoutine(Steps(out));
    EXPECT_EQ(out, (std::vector<int>{1}));
    EXPECT_TRUE(handle.IsRunning());
    // One frame more than the routine needs, to show that nothing is added after its end.
    runner.RunFrames(3);
    EXPECT_EQ(out, (std::vector<int>{1, 1, 2}));
    EXPECT_FALSE(handle.IsRunning());
}

// Both wait routines note the unscaled time, so that scaled and real waits are compared on the
// same clock.
Routine WaitScaled(double seconds, double& doneAt) {
    co_await WaitSeconds(seconds);
    doneAt = Time::UnscaledTimeAsDouble();
}

Routine WaitReal(double seconds, double& doneAt) {
    co_await WaitRealSeconds(seconds);
    doneAt = Time::UnscaledTimeAsDouble();
}

TEST_F(RoutineTest, ScaledAndRealWaitsUnderTimeScale) {
    struct Case {
        float scale;
        double expectScaledAt;  // unscaled time at which a 1 s scaled wait ends; <0: never (within 3 s)
    };
    for (Case c : {Case{1.0f, 1.0}, Case{2.0f, 0.5}, Case{0.0f, -1.0}}) {
        // The expected values are absolute times, so each case needs a clock that starts from
        // zero. The fixture's SetUp and TearDown thus run here in addition to the framework's own
        // calls and have to bear being repeated.
        SetUp();
        auto& runner = Runner();
        runner.SetFrameTime(0.1f);
        Time::SetTimeScale(c.scale);
        // -1 means not resumed, as the clock itself does not go below zero.
        double scaledAt = -1, realAt = -1;
        auto* host = MakeHost();
        host->StartRoutine(WaitScaled(1.0, scaledAt));
        host->StartRoutine(WaitReal(1.0, realAt));
        runner.RunSeconds(3.0);
        // At scale 2 a scaled second passes in 0.5 real seconds, or five frames of 0.1; at scale 0
        // scaled time stands still and the wait outlasts the run.
        if (c.expectScaledAt < 0)
            EXPECT_LT(scaledAt, 0) << "scale " << c.scale;
        else
            EXPECT_NEAR(scaledAt, c.expectScaledAt, 1e-6) << "scale " << c.scale;
        EXPECT_NEAR(realAt, 1.0, 1e-6) << "scale " << c.scale;
        TearDown();
    }
}

Routine Child(std::vector<std::string>& out) {
    out.push_back("child start");
    co_await NextFrame();
    out.push_back("child end");
}

// Awaiting the child runs it at once, in the same call, up to its own first suspension.
Routine Parent(std::vector<std::string>& out, int& frameAfterChild) {
    out.push_back("parent start");
    co_await Child(out);
    frameAfterChild = Time::FrameCount();
    out.push_back("parent after child");
}

TEST_F(RoutineTest, NestedRoutineResumesTheParentWithoutLosingAFrame) {
    auto& runner = Runner();
    std::vector<std::string> out;
    int frameAfterChild = 0;
    MakeHost()->StartRoutine(Parent(out, frameAfterChild));
    EXPECT_EQ(out, (std::vector<std::string>{"parent start", "child start"}));
    // A single frame has to finish the child and carry the parent on; resuming the parent a frame
    // later would leave "child end" as the last entry.
    runner.RunFrames(1);
    EXPECT_EQ(out.back(), "parent after child");
    EXPECT_EQ(frameAfterChild, 1);
}

// Has no end of its own, so the tick count shows exactly when something else stopped it.
Routine Forever(int& ticks) {
    for (;;) {
        co_await NextFrame();
        ++ticks;
    }
}

TEST_F(RoutineTest, EndsWhenHostIsDeactivatedDestroyedOrStopped) {
    auto& runner = Runner();
    int a = 0, b = 0, c = 0;
    auto* ha = MakeHost();
    auto* hb = MakeHost();
    auto* hc = MakeHost();
    ha->StartRoutine(Forever(a));
    hb->StartRoutine(Forever(b));
    auto handle = hc->StartRoutine(Forever(c));
    runner.RunFrames(2);
    // Deactivating the host and stopping the routine act at once, so both counters stay at 2.
    // Destroy waits for the end of the frame, which lets the third routine tick once more.
    ha->gameObject()->SetActive(false);
    Object::Destroy(hb->gameObject());
    hc->StopRoutine(handle);
    runner.RunFrames(3);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);  // destruction takes effect at the end of the frame
    EXPECT_EQ(c, 2);
    EXPECT_EQ(Application::RunningRoutineCount(), 0u);
    ha->gameObject()->SetActive(true);
    runner.RunFrames(1);
    EXPECT_EQ(a, 2);  // not restarted
}

// Stopping does not unwind the coroutine in the middle of its run: it goes on to the next co_await
// and is not resumed from there, so after ends at 1 and not 2.
Routine StopsItself(Host* host, int& after) {
    co_await NextFrame();
    host->StopAllRoutines();
    ++after;  // runs to the next suspension
    co_await NextFrame();
    ++after;
}

TEST_F(RoutineTest, StoppingItselfFromInsideIsSafe) {
    auto& runner = Runner();
    int after = 0;
    auto* host = MakeHost();
    host->StartRoutine(StopsItself(host, after));
    runner.RunFrames(3);
    EXPECT_EQ(after, 1);
}

// Throws on its first resumption, inside the runner's frame. The exception has to end up in the
// log and not escape from RunFrames.
Routine Thrower() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsTheRoutine) {
    auto& runner = Runner();
    MakeHost()->StartRoutine(Thrower());
    runner.RunFrames(2);
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "routine failed"));
    EXPECT_EQ(Application::RunningRoutineCount(), 0u);
}

// One flag drives both waits in turn: raising it ends the first and holds the second, and lowering
// it ends the second.
Routine UntilAndWhile(bool& flag, std::vector<std::string>& out) {
    co_await WaitUntil([&] { return flag; });
    out.push_back("until");
    co_await WaitWhile([&] { return flag; });
    out.push_back("while");
}

TEST_F(RoutineTest, PredicateWaits) {
    auto& runner = Runner();
    bool flag = false;
    std::vector<std::string> out;
    MakeHost()->StartRoutine(UntilAndWhile(flag, out));
    runner.RunFrames(3);
    EXPECT_TRUE(out.empty());
    flag = true;
    runner.RunFrames(3);
    EXPECT_EQ(out, (std::vector<std::string>{"until"}));
    flag = false;
    runner.RunFrames(1);
    EXPECT_EQ(out.size(), 2u);
}

class Countdown : public YieldInstruction {
public:
    int left = 3;
    // Counts one poll per frame: 3 drops to 2, then 1, then 0, and the third poll ends the wait.
    // Starting the routine must not poll, or the wait would be over after two frames.
    bool KeepWaiting() override { return --left > 0; }
};

Routine WaitCustom(Countdown& c, bool& done) {
    co_await WaitFor(c);
    done = true;
}

Routine EndOfFrameWait(std::vector<std::string>& out) {
    co_await EndOfFrame();
    out.push_back("eof " + std::to_string(Time::FrameCount()));
}

class LateRecorder : public Behaviour {
public:
    // Has to be set before the component's first LateUpdate, which dereferences it unchecked; the
    // test does so right after AddComponent.
    std::vector<std::string>* out = nullptr;
    void LateUpdate() override { out->push_back("late " + std::to_string(Time::FrameCount())); }
};

TEST_F(RoutineTest, CustomAndEndOfFrameWaits) {
    auto& runner = Runner();
    Countdown c;
    bool done = false;
    auto* host = MakeHost();
    host->StartRoutine(WaitCustom(c, done));
    runner.RunFrames(2);
    EXPECT_FALSE(done);
    runner.RunFrames(1);
    EXPECT_TRUE(done);

    std::vector<std::string> out;
    host->gameObject()->AddComponent<LateRecorder>()->out = &out;
    // Three frames have already run, so this is frame 4. The routine starts between frames 4 and 5
    // and resumes in 5, after that frame's LateUpdate.
    runner.RunFrames(1);
    host->StartRoutine(EndOfFrameWait(out));
    runner.RunFrames(1);
    EXPECT_EQ(out, (std::vector<std::string>{"late 4", "late 5", "eof 5"}));
}

Routine WaitAcrossLoad(bool& resumed) {
    co_await WaitSeconds(0.5);
    resumed = true;
}

TEST_F(RoutineTest, PersistentHostKeepsItsRoutineAcrossASceneLoadAndSceneHostLosesIt) {
    // The registry is static and outlives a test, so it is cleared before and after.
    SceneRegistry::Clear();
    SceneRegistry::RegisterBuilder("A", [](Scene) { GameObject::Create("in A"); });
    SceneRegistry::RegisterBuilder("B", [](Scene) { GameObject::Create("in B"); });
    SceneRegistry::SetBuildList({"A", "B"});
    auto& runner = Runner();
    runner.SetFrameTime(0.1f);
    SceneManager::LoadScene("A");
    // Lets A load before the hosts are made, so that the unprotected host belongs to the scene
    // that B replaces.
    runner.RunFrames(1);
    bool persistentResumed = false, sceneResumed = false;
    auto* persistent = MakeHost();
    Object::DontDestroyOnLoad(persistent->gameObject());
    persistent->StartRoutine(WaitAcrossLoad(persistentResumed));
    MakeHost()->StartRoutine(WaitAcrossLoad(sceneResumed));
    SceneManager::LoadScene("B");
    // Ten frames of 0.1 are twice the 0.5 second wait, so a routine that still lived would have
    // resumed.
    runner.RunFrames(10);
    EXPECT_TRUE(persistentResumed);
    EXPECT_FALSE(sceneResumed);
    SceneRegistry::Clear();
}

Task<int> Add(int a, int b) {
    co_await NextFrame();
    co_return a + b;
}

// Takes two frames, one for each Add: 1 + 2 = 3, then 3 + 3 = 6. When the first Add completes, the
// second starts in the same frame.
Task<int> Sum() {
    int x = co_await Add(1, 2);
    int y = co_await Add(x, 3);
    co_return y;
}

Task<> Fails() {
    co_await NextFrame();
    throw std::runtime_error("task failed");
}

Routine AwaitTask(int& out) { out = co_await Sum(); }

TEST_F(RoutineTest, TasksAreEagerChainAndStoreExceptions) {
    auto& runner = Runner();
    // Calling Sum already starts it without any host; it runs into the first Add and suspends
    // there.
    Task<int> t = Sum();
    EXPECT_FALSE(t.IsCompleted());
    runner.RunFrames(2);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 6);

    Task<> f = Fails();
    runner.RunFrames(1);
    EXPECT_TRUE(f.IsFaulted());
    // Unlike a routine's exception, which is logged, a task's is kept and thrown again when the
    // result is asked for.
    EXPECT_THROW(f.Result(), std::runtime_error);

    int fromRoutine = 0;
    MakeHost()->StartRoutine(AwaitTask(fromRoutine));
    runner.RunFrames(2);
    EXPECT_EQ(fromRoutine, 6);
}

TEST_F(RoutineTest, RoutineDestroyedWhileAwaitingATaskDoesNotResume) {
    auto& runner = Runner();
    int out = 0;
    auto* host = MakeHost();
    host->StartRoutine(AwaitTask(out));
    Object::DestroyImmediate(host->gameObject());
    // Sum needs two frames, so after three its result would have reached out if the routine had
    // been resumed.
    runner.RunFrames(3);
    EXPECT_EQ(out, 0);
}

}  // namespace

namespace {

// A wait object held inside a behaviour, as a handler field is.
class OwnedCountdown : public YieldInstruction {
public:
    // Names the object whose life bounds this wait, so that a waiter can tell when the instruction
    // may no longer be read.
    explicit OwnedCountdown(const Object* owner) { SetLivenessOwner(owner); }
    // Far more than the handful of frames the test runs, so the count cannot end the wait by
    // itself.
    int left = 100;
    bool KeepWaiting() override { return --left > 0; }
};

class CountdownOwner : public Behaviour {
public:
    OwnedCountdown countdown{this};
};

// An engine object that is its own wait.
class ObjectWait : public Behaviour, public YieldInstruction {
public:
    bool KeepWaiting() override { return true; }
};

TEST_F(RoutineTest, AWaitOnAnotherObjectsInstructionStopsReadingItOnceThatObjectIsDestroyed) {
    auto& runner = Runner();
    auto* waiter = MakeHost();
    auto* owner = GameObject::Create("owner")->AddComponent<CountdownOwner>();
    auto* own = GameObject::Create("own")->AddComponent<ObjectWait>();
    bool resumedOwned = false, resumedOwn = false;
    // The lambda captures nothing and takes its references as parameters. Parameters are kept in
    // the coroutine's frame, while captures would live in a closure that is gone after this
    // statement.
    waiter->StartRoutine([](OwnedCountdown& c, bool& resumed) -> Routine {
        co_await WaitFor(c);
        resumed = true;
    }(owner->countdown, resumedOwned));
    waiter->StartRoutine([](ObjectWait& w, bool& resumed) -> Routine {
        // The cast leaves a plain YieldInstruction reference, whose type no longer shows that the
        // wait is an engine object too.
        co_await WaitFor(static_cast<YieldInstruction&>(w));
        resumed = true;
    }(*own, resumedOwn));
    runner.RunFrames(2);
    Object::Destroy(owner->gameObject());
    Object::Destroy(own->gameObject());
    runner.RunFrames(3);  // the owners' memory is gone: the waits must not read it
    EXPECT_FALSE(resumedOwned);
    EXPECT_FALSE(resumedOwn);
    EXPECT_EQ(Application::RunningRoutineCount(), 2u) << "the waits go on; the routines end with their host";
    Object::Destroy(waiter->gameObject());
    runner.RunFrames(1);
    EXPECT_EQ(Application::RunningRoutineCount(), 0u);
}

}  // namespace
