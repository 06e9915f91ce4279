/*
 * Checks how long a task lives and what it holds on to: a routine stopped just before its task
 * completes, tasks still suspended when the engine quits, and the captures of predicates being
 * waited on. Tasks start when called and advance with the runner's frames. The evidence is
 * indirect, through flags set by a resumption or a destructor and through the use count of a
 * shared pointer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/routines/Task.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class Host : public Behaviour {};

class TaskTest : public TestSupport::EngineTest {
protected:
    Host* MakeHost() { return GameObject::Create("host")->AddComponent<Host>(); }
};

// Completes in the frame after the call, inside the same pass that resumes other routines waiting
// for that frame.
Task<int> NextFrameValue(int v) {
    co_await NextFrame();
    co_return v;
}

Routine AwaitValue(bool& resumed) {
    int v = co_await NextFrameValue(7);
    resumed = v == 7;
}

// Takes fn by value, so the coroutine keeps its own copy across the suspension.
Routine AfterAFrame(std::function<void()> fn) {
    co_await NextFrame();
    fn();
}

// The stop comes from an earlier routine of the same pass, before the task it awaits completes.
TEST_F(TaskTest, RoutineStoppedInThePassItsTaskCompletesInDoesNotResume) {
    struct Case {
        const char* name;
        std::function<void(Host*, RoutineHandle)> stop;
    };
    const Case cases[] = {
        {"host deactivated", [](Host* h, RoutineHandle) { h->gameObject()->SetActive(false); }},
        {"host destroyed at once", [](Host* h, RoutineHandle) { Object::DestroyImmediate(h->gameObject()); }},
        {"StopRoutine", [](Host* h, RoutineHandle r) { h->StopRoutine(r); }},
        {"StopAllRoutines", [](Host* h, RoutineHandle) { h->StopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& runner = Runner();
        bool resumed = false;
        Host* stopper = MakeHost();
        Host* waiter = MakeHost();
        RoutineHandle handle;
        // Started first so that it resumes first; the other way round the task would complete and
        // resume the waiter before the stop. The lambda refers to handle, which is assigned on the
        // next statement, before any frame runs it.
        stopper->StartRoutine(AfterAFrame([&] { c.stop(waiter, handle); }));
        handle = waiter->StartRoutine(AwaitValue(resumed));
        runner.RunFrames(3);
        EXPECT_FALSE(resumed);
        // The handle is still asked after its host is gone, so it must answer without the host.
        EXPECT_FALSE(handle.IsRunning());
    }
}

}  // namespace

namespace {

// Sets its flag when the coroutine's locals are destroyed, whether the body ran to its end or was
// dropped while suspended.
struct SetOnExit {
    bool* flag;
    ~SetOnExit() { *flag = true; }
};

Task<> Forever(bool& ended) {
    SetOnExit guard{&ended};
    co_await WaitUntil([] { return false; });
}

// The inner task is a temporary held by the suspended outer one, so shutdown has to end both
// frames.
Task<> AwaitForever(bool& innerEnded, bool& outerEnded) {
    SetOnExit guard{&outerEnded};
    co_await Forever(innerEnded);
}

TEST_F(TaskTest, TasksStillSuspendedAtShutdownEndWithIt) {
    auto& runner = Runner();
    bool innerEnded = false, outerEnded = false;
    Task<> outer = AwaitForever(innerEnded, outerEnded);
    runner.RunFrames(2);
    EXPECT_FALSE(outer.IsCompleted());
    // Destroys the suspended coroutines, which sets both flags. The outer task still counts as not
    // completed, because its body did not reach the end.
    runner.Quit();
    EXPECT_TRUE(innerEnded);
    EXPECT_TRUE(outerEnded);
    EXPECT_FALSE(outer.IsCompleted());
}

}  // namespace

namespace {

// Under the sanitizers, a capture freed once too often shows here.
Task<> UntilNamedLambda(std::shared_ptr<int> value) {
    // Each coroutine holds value in its parameter and in the predicate's capture, so the count
    // reflects the whole coroutine and not just the wait.
    const auto positive = [value] { return *value > 0; };
    co_await WaitUntil(positive);
}
Task<> WhileNamedLambda(std::shared_ptr<int> value) {
    const auto zero = [value] { return *value == 0; };
    co_await WaitWhile(zero);
}
std::function<bool()> Positive(std::shared_ptr<int> value) {
    return [value] { return *value > 0; };
}
Task<> PredicateMadeElsewhere(std::shared_ptr<int> value) { co_await WaitUntil(Positive(value)); }

TEST_F(TaskTest, AWaitsCapturesLiveExactlyAsLongAsTheWait) {
    struct Case {
        const char* name;
        Task<> (*start)(std::shared_ptr<int>);
    };
    const Case cases[] = {
        {"WaitUntil on a named lambda", &UntilNamedLambda},
        {"WaitWhile on a named lambda", &WhileNamedLambda},
        {"a predicate made by a function", &PredicateMadeElsewhere},
    };
    auto& runner = Runner();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero holds all three waits, being neither positive for WaitUntil nor nonzero for
        // WaitWhile; setting it to 1 ends them all.
        auto value = std::make_shared<int>(0);
        Task<> task = c.start(value);
        runner.RunFrames(2);
        EXPECT_FALSE(task.IsCompleted());
        EXPECT_GT(value.use_count(), 1);
        *value = 1;
        runner.RunFrames(2);
        EXPECT_TRUE(task.IsCompleted());
        // The task object still exists here, so a count of 1 means that completion alone released
        // every copy the coroutine held.
        EXPECT_EQ(value.use_count(), 1);
    }
}

// Where the compiler frees a temporary lambda's captures twice, the predicate waits do not take one that owns
// any; one with nothing to destroy, a named one and a std::function still do.
TEST_F(TaskTest, PredicateWaitsRefuseATemporaryLambdaWhoseCapturesTheCompilerWouldFreeTwice) {
    auto owning = [value = std::make_shared<int>(1)] { return *value > 0; };
    int plain = 1;
    // Captures a reference, so destroying it twice would do nothing.
    auto borrowing = [&plain] { return plain > 0; };
    using Owning = decltype(owning);
    using Borrowing = decltype(borrowing);
    constexpr bool refused = detail::kCoAwaitDestroysLambdasTwice;
    // A bare Owning stands for a temporary, Owning& for a named lambda. The outer parentheses keep
    // the comma between the template arguments from splitting the macro's arguments.
    EXPECT_EQ((std::is_constructible_v<WaitUntil, Owning>), !refused);
    EXPECT_EQ((std::is_constructible_v<WaitWhile, Owning>), !refused);
    EXPECT_TRUE((std::is_constructible_v<WaitUntil, Owning&>));
    EXPECT_TRUE((std::is_constructible_v<WaitWhile, const Owning&>));
    EXPECT_TRUE((std::is_constructible_v<WaitUntil, Borrowing>));
    EXPECT_TRUE((std::is_constructible_v<WaitUntil, std::function<bool()>>));
}

}  // namespace
