/*
 * Posts fifty jobs to a worker thread and checks that they run in order away from the caller. Each
 * job also delivers a callback, which stays queued until the caller drains the results on its own
 * thread.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/WorkerThread.h"

namespace {

TEST(WorkerThreadTest, JobsRunInOrderOffTheCallerAndResultsComeBackOnItsThread) {
    Engine::WorkerThread worker;
    std::vector<int> ran;  // touched by the worker only, read after WaitUntilIdle
    std::vector<std::thread::id> resultThreads;
    const auto caller = std::this_thread::get_id();
    bool offCaller = true;
    for (int i = 0; i < 50; ++i)
        worker.Post([&, i] {
            ran.push_back(i);
            if (std::this_thread::get_id() == caller) offCaller = false;
            // Handed over on the worker but run inside DrainResults, so the id recorded is the
            // draining thread's.
            worker.Deliver([&] { resultThreads.push_back(std::this_thread::get_id()); });
        });
    worker.WaitUntilIdle();
    ASSERT_EQ(ran.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    EXPECT_TRUE(offCaller);
    EXPECT_TRUE(resultThreads.empty());  // results wait for the owner
    worker.DrainResults();
    ASSERT_EQ(resultThreads.size(), 50u);
    for (auto id : resultThreads) EXPECT_EQ(id, caller);
}

}  // namespace
