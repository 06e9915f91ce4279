#include <gtest/gtest.h>

#include <functional>
#include <string>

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

Task<int> NextFrameValue(int v) {
    co_await NextFrame();
    co_return v;
}

Routine AwaitValue(bool& resumed) {
    int v = co_await NextFrameValue(7);
    resumed = v == 7;
}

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
        stopper->StartRoutine(AfterAFrame([&] { c.stop(waiter, handle); }));
        handle = waiter->StartRoutine(AwaitValue(resumed));
        runner.RunFrames(3);
        EXPECT_FALSE(resumed);
        EXPECT_FALSE(handle.IsRunning());
    }
}

}  // namespace

namespace {

struct SetOnExit {
    bool* flag;
    ~SetOnExit() { *flag = true; }
};

Task<> Forever(bool& ended) {
    SetOnExit guard{&ended};
    co_await WaitUntil([] { return false; });
}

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
    runner.Quit();
    EXPECT_TRUE(innerEnded);
    EXPECT_TRUE(outerEnded);
    EXPECT_FALSE(outer.IsCompleted());
}

}  // namespace
