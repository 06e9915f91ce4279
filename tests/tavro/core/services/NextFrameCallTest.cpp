/*
 * Tests a static queue that takes actions from any code and runs them in a drain once per frame on
 * the main thread. Recorded actions write a label and the frame number into one shared list, so a
 * single comparison checks order, frame and count together. The cases cover adds made during a
 * drain, adds from worker threads, duplicate and empty actions, throwing actions and merged
 * preference saves. The queue needs an agent component that can be made on the main thread alone,
 * so the threaded cases either make it first or show what happens without it.
 */
#include "tavro/core/services/NextFrameCall.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "tavro/core/services/MainThreadDispatcher.h"
#include "tavro/core/services/ServicesFixture.h"

namespace {

using Engine::LogLevel;
using Tavro::NextFrameCall;

class NextFrameCallTest : public TavroTests::ServicesTest {
protected:
    std::vector<std::string> ran;
    // The frame number is read when the action runs, not when it is recorded, so "a@1" means that
    // the action ran in frame 1. The name is captured by value because the parameter is gone by
    // then.
    NextFrameCall::Call Record(std::string name) {
        return [this, name] { ran.push_back(name + "@" + std::to_string(Engine::Time::FrameCount())); };
    }
};

// Adds an action from its Update, before or after the queue's drain (execution order 0).
template <int Order>
class AddingBehaviour : public Engine::Behaviour {
public:
    static constexpr int kExecutionOrder = Order;
    std::vector<std::string>* ran = nullptr;
    void Update() override {
        // Adding in a single frame keeps the expected list short, and a run of three frames leaves
        // frame 3 for an action that missed the drain of frame 2.
        if (Engine::Time::FrameCount() != 2) return;
        ran->push_back("added " + std::to_string(Order));
        // The action gets its own copy of the pointer, so it does not depend on this component
        // still being there at the drain.
        auto* out = ran;
        NextFrameCall::Add([out] { out->push_back("ran " + std::to_string(Order) + "@" +
                                                   std::to_string(Engine::Time::FrameCount())); });
    }
};

TEST_F(NextFrameCallTest, RunsActionsInOrderAtTheNextDrainAndActionsAddedByActionsAFrameLater) {
    auto& runner = Runner();
    NextFrameCall::Add(Record("a"));
    // The nested add happens while the drain is under way. If the drain kept reading the live
    // queue until it was empty, "c" would run as c@1 instead of c@2.
    NextFrameCall::Add([this] {
        Record("b")();
        NextFrameCall::Add(Record("c"));
    });
    NextFrameCall::Add(Record("d"));
    EXPECT_TRUE(NextFrameCall::IsPending());
    EXPECT_TRUE(ran.empty());
    runner.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a@1", "b@1", "d@1"}));
    // One more frame would be enough for "c". The second one would expose an action that stayed in
    // the queue and ran again as c@3.
    runner.RunFrames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"a@1", "b@1", "d@1", "c@2"}));
    EXPECT_FALSE(NextFrameCall::IsPending());
}

TEST_F(NextFrameCallTest, AnActionAddedBeforeTheDrainRunsInTheSameFrameOneAddedAfterItInTheNext) {
    auto& runner = Runner();
    // The agent has to be in the frame loop before frame 2, or the add itself would create it and
    // the order against its drain would not be tested.
    NextFrameCall::CheckAgent();
    auto* go = Engine::GameObject::Create("adders");
    // The later component is attached first, so the order of creation cannot produce the expected
    // result by accident. In frame 2, order -10 adds, the queue at 0 drains that action, then
    // order 10 adds one that waits for frame 3.
    go->AddComponent<AddingBehaviour<10>>()->ran = &ran;
    go->AddComponent<AddingBehaviour<-10>>()->ran = &ran;
    runner.RunFrames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"added -10", "ran -10@2", "added 10", "ran 10@3"}));
}

TEST_F(NextFrameCallTest, AFailingActionIsLoggedAndTheRestOfTheDrainRuns) {
    auto& runner = Runner();
    NextFrameCall::Add(Record("a"));
    // The throw sits between two recorded actions, so "b@1" proves that the drain goes on past the
    // failure in the same frame.
    NextFrameCall::Add([] { throw std::runtime_error("broken"); });
    NextFrameCall::Add(Record("b"));
    runner.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a@1", "b@1"}));
    auto failures = Log().Entries(LogLevel::Exception);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].message, "NextFrameCall runtime_error - broken");
}

TEST_F(NextFrameCallTest, AnEmptyActionIsRefusedWithAnErrorAndQueuesNothing) {
    // Three entry points lead to the same refusal, which gives the three errors counted below.
    NextFrameCall::Add(NextFrameCall::Call());
    NextFrameCall::AddOneTimeCall(NextFrameCall::Call());
    Tavro::MainThreadDispatcher::Enqueue(NextFrameCall::Call());
    EXPECT_EQ(Log().Count(LogLevel::Error), 3u);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "NextFrameCall Please remove call to empty Action"));
    EXPECT_FALSE(NextFrameCall::IsPending());
    // The refusal comes before the agent is made, so an empty action leaves no component behind.
    EXPECT_EQ(NextFrameCall::Instance(), nullptr);
}

TEST_F(NextFrameCallTest, OneTimeCallsQueueAnEqualActionOnce) {
    auto& runner = Runner();
    // Actions are compared by identity, not by what they do: copies of this object are equal to
    // each other, while a second Record("a") is not.
    NextFrameCall::Call a = Record("a");
    NextFrameCall::Call b = Record("b");
    NextFrameCall::AddOneTimeCall(a);
    NextFrameCall::AddOneTimeCall(a);
    NextFrameCall::AddOneTimeCall(b);
    // The queue now holds a, b, a: the second one-time call found its equal waiting and was
    // dropped, but this add goes in unchecked.
    NextFrameCall::Add(a);  // a plain Add does not look
    EXPECT_TRUE(NextFrameCall::Contains(a));
    EXPECT_FALSE(NextFrameCall::Contains(Record("a")));  // a new lambda is another action
    runner.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a@1", "b@1", "a@1"}));
    EXPECT_FALSE(NextFrameCall::Contains(a));
    NextFrameCall::AddOneTimeCall(a);  // waiting no longer: queued again
    runner.RunFrames(1);
    EXPECT_EQ(ran.back(), "a@2");
}

TEST_F(NextFrameCallTest, SavePrefsFlushesOncePerDrain) {
    auto& runner = Runner();
    runner.RunFrames(1);
    // Later checks count from this value, so saves made before it do not matter.
    const int32_t before = Engine::Prefs::SaveCount();
    Engine::Prefs::SetInt("k", 1);
    // Three requests before one drain must end in one flush, and nothing is written until that
    // drain.
    for (int i = 0; i < 3; ++i) NextFrameCall::SavePrefs();
    EXPECT_EQ(Engine::Prefs::SaveCount(), before);
    runner.RunFrames(1);
    EXPECT_EQ(Engine::Prefs::SaveCount(), before + 1);
    // Idle frames show that the request was cleared by the drain and does not flush again by
    // itself.
    runner.RunFrames(3);
    EXPECT_EQ(Engine::Prefs::SaveCount(), before + 1);
    NextFrameCall::SavePrefs();
    runner.RunFrames(1);
    EXPECT_EQ(Engine::Prefs::SaveCount(), before + 2);
}

TEST_F(NextFrameCallTest, SavePrefsFromManyThreadsBeforeOneDrainFlushesOnce) {
    auto& runner = Runner();
    // The agent is made here because the workers cannot make it themselves.
    NextFrameCall::CheckAgent();
    const int32_t before = Engine::Prefs::SaveCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) NextFrameCall::SavePrefs();
        });
    // Joining before the frame puts all 400 requests (4 threads of 100) ahead of one drain.
    // Otherwise some could fall into a later one and flush again.
    for (auto& th : threads) th.join();
    runner.RunFrames(1);
    EXPECT_EQ(Engine::Prefs::SaveCount(), before + 1);
}

// Producers add numbered actions while the main thread steps frames; every action must run once, on the main
// thread, in its producer's order.
TEST_F(NextFrameCallTest, ActionsFromManyThreadsRunExactlyOnceInEachThreadsOrder) {
    constexpr int kThreads = 6;
    constexpr int kPerThread = 4000;
    auto& runner = Runner();
    NextFrameCall::CheckAgent();
    const auto mainThread = std::this_thread::get_id();

    // One row per producer. The rows need no lock as long as the actions run on the main thread,
    // which offMain checks.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMain{0};
    std::atomic<int> producersDone{0};
    // The count includes the main thread, so the adds start together with the frames and really
    // overlap the drains.
    std::latch start(kThreads + 1);
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < kPerThread; ++i)
                NextFrameCall::Add([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) offMain.fetch_add(1);
                    seen[static_cast<size_t>(t)].push_back(i);
                });
            // Raised after the producer's last add. The wait below reads this counter before it
            // asks for pending actions; the other way round, a producer could add and finish
            // between the two reads and leave actions behind.
            producersDone.fetch_add(1);
        });
    start.arrive_and_wait();
    // Frames cost little; the bound only keeps a broken queue from hanging the test.
    bool finished = runner.RunUntil([&] { return producersDone.load() == kThreads && !NextFrameCall::IsPending(); },
                                    10'000'000);
    // The producers hold references to locals of this test, so they must end before it does. The
    // extra frame afterwards would bring out an action that was queued twice.
    for (auto& p : producers) p.join();
    runner.RunFrames(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(offMain.load(), 0);
    std::vector<int> expected(kPerThread);
    for (int i = 0; i < kPerThread; ++i) expected[static_cast<size_t>(i)] = i;
    // Comparing whole rows catches lost, repeated and reordered actions at once.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[static_cast<size_t>(t)], expected) << "thread " << t;
    EXPECT_EQ(Log().Count(LogLevel::Exception), 0u);
}

TEST_F(NextFrameCallTest, AnAddFromAWorkerWithoutTheAgentIsLoggedAndRunsOnceTheMainThreadMakesIt) {
    auto& runner = Runner();
    // Add does not throw into the worker. The failure to make the agent is logged, yet the action
    // stays queued.
    std::thread worker([this] { NextFrameCall::Add(Record("worker")); });
    worker.join();
    EXPECT_EQ(NextFrameCall::Instance(), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("ServiceContainer"), nullptr);
    auto failures = Log().Entries(LogLevel::Exception);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].message,
              "NextFrameCall logic_error - Tavro::NextFrameCall: the agent can only be made on the main thread");
    // Without an agent nothing drains, so frames 1 and 2 pass with the action still waiting.
    runner.RunFrames(2);
    EXPECT_TRUE(ran.empty());
    // Adding from the main thread makes the missing agent. The next drain, in frame 3, then runs
    // both actions, the older one first.
    Tavro::MainThreadDispatcher::Enqueue(Record("main"));
    runner.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"worker@3", "main@3"}));
}

TEST_F(NextFrameCallTest, ASecondQueueComponentDoesNotDrainAgain) {
    auto& runner = Runner();
    NextFrameCall::CheckAgent();
    auto* agent = NextFrameCall::Instance();
    Engine::Ref<Engine::GameObject> other = Engine::GameObject::Create("other");
    Engine::Ref<NextFrameCall> second = other->AddComponent<NextFrameCall>();
    EXPECT_EQ(NextFrameCall::Instance(), agent);
    // With two components draining, the nested action could run in the same frame and give 2 at
    // once. One drain per frame gives 1, then 2.
    int calls = 0;
    NextFrameCall::Add([&] {
        ++calls;
        NextFrameCall::Add([&] { ++calls; });
    });
    runner.RunFrames(1);
    EXPECT_EQ(calls, 1);
    // The surplus component is gone after the frame, while the object that carried it lives on.
    EXPECT_FALSE(second);
    EXPECT_TRUE(other);
    runner.RunFrames(1);
    EXPECT_EQ(calls, 2);
}

}  // namespace
