/*
 * Checks a handler that starts, stops and restarts one routine on an owner and reports through
 * IsDone whether a run has ended. The fixture's factory makes a numbered two-frame routine for
 * each start, and its log shows which runs began and which reached their end. A second routine
 * waits on the handler itself, to show when waiters are released.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/utils/CoroutineHandler.h"
#include "support/EngineFixture.h"

using Game::Scripts::CoroutineHandler;

namespace {

class Owner : public Engine::Behaviour {};

// Each run logs its start and, two frames later, its end.
Engine::Routine TwoFrames(std::vector<std::string>& log, int run) {
    // This part runs inside StartCoroutine, up to the first co_await. The log is held by reference
    // and must outlive the run; the number is copied.
    log.push_back("start " + std::to_string(run));
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    log.push_back("end " + std::to_string(run));
}

Engine::Routine WaitOn(CoroutineHandler& handler, bool& resumed) {
    co_await Engine::WaitFor(handler);
    resumed = true;
}

class CoroutineHandlerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner();
        owner = Engine::GameObject::Create("owner")->AddComponent<Owner>();
        // The lambda is not a coroutine itself: it passes the log and number on to TwoFrames, so a
        // run does not depend on the lambda once started.
        handler = std::make_unique<CoroutineHandler>(owner, [this] { return TwoFrames(log, ++runs); });
    }
    void TearDown() override {
        handler.reset();
        EngineTest::TearDown();
    }

    Owner* owner = nullptr;
    std::vector<std::string> log;
    int runs = 0;
    std::unique_ptr<CoroutineHandler> handler;
};

TEST_F(CoroutineHandlerTest, IsDoneTurnsTrueWhenARunEndsAndReleasesWaitingRoutines) {
    bool resumed = false;
    // The waiter starts before there is a run; with IsDone false it keeps waiting and goes on one
    // frame after the run ends.
    owner->StartRoutine(WaitOn(*handler, resumed));
    EXPECT_FALSE(handler->IsDone());
    handler->StartCoroutine();
    EXPECT_EQ(log, (std::vector<std::string>{"start 1"}));
    Runner().RunFrames(1);
    EXPECT_FALSE(handler->IsDone());
    Runner().RunFrames(1);
    EXPECT_TRUE(handler->IsDone());
    Runner().RunFrames(1);
    EXPECT_TRUE(resumed);
}

TEST_F(CoroutineHandlerTest, ARestartStopsTheFirstRunAndIsDoneWaitsForTheSecond) {
    handler->StartCoroutine();
    Runner().RunFrames(1);
    handler->StartCoroutine();
    // The first run would have ended in this frame. IsDone staying false shows that the stopped
    // run no longer counts.
    Runner().RunFrames(1);
    EXPECT_FALSE(handler->IsDone());
    Runner().RunFrames(3);
    EXPECT_TRUE(handler->IsDone());
    EXPECT_EQ(log, (std::vector<std::string>{"start 1", "start 2", "end 2"}));
}

TEST_F(CoroutineHandlerTest, AStoppedRunNeverReportsDoneAndWaitersKeepWaitingForALaterRun) {
    bool resumed = false;
    owner->StartRoutine(WaitOn(*handler, resumed));
    handler->StartCoroutine();
    // A stop is not an end: IsDone stays false and the waiter stays suspended until the second run
    // completes.
    handler->StopCoroutine();
    Runner().RunFrames(4);
    EXPECT_FALSE(handler->IsDone());
    EXPECT_FALSE(resumed);
    EXPECT_EQ(log, (std::vector<std::string>{"start 1"}));

    handler->StopCoroutine();  // nothing running: no effect
    handler->StartCoroutine();
    Runner().RunFrames(4);
    EXPECT_TRUE(handler->IsDone());
    EXPECT_TRUE(resumed);
}

TEST_F(CoroutineHandlerTest, ARestartAfterCompletionClearsIsDone) {
    handler->StartCoroutine();
    Runner().RunFrames(2);
    ASSERT_TRUE(handler->IsDone());
    handler->StartCoroutine();
    // The new run clears the flag inside the call, before a frame is played.
    EXPECT_FALSE(handler->IsDone());
}

TEST_F(CoroutineHandlerTest, DeactivatingTheOwnerEndsTheRunWithoutDone) {
    handler->StartCoroutine();
    owner->gameObject()->SetActive(false);
    Runner().RunFrames(3);
    EXPECT_FALSE(handler->IsDone());
    EXPECT_EQ(log, (std::vector<std::string>{"start 1"}));
}

TEST_F(CoroutineHandlerTest, ARunOutlivingItsHandlerIsHarmless) {
    handler->StartCoroutine();
    // The run belongs to the owner, so it still reaches its end; finishing must not touch the
    // handler that is gone.
    handler.reset();
    Runner().RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"start 1", "end 1"}));
}

TEST_F(CoroutineHandlerTest, ConstructionNeedsAnOwnerAndAFactory) {
    EXPECT_THROW(CoroutineHandler(nullptr, [] { return Engine::Routine(); }), std::invalid_argument);
    // The nullptr turns into an empty factory, refused here and not at the first start.
    EXPECT_THROW(CoroutineHandler(owner, nullptr), std::invalid_argument);
}

}  // namespace
