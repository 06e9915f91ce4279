#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

// One worker thread that runs its jobs in the order posted, so file work never overlaps. Jobs hand their
// results back with Deliver; the owner runs them on its own (main) thread with DrainResults.
class WorkerThread {
public:
    WorkerThread();
    // Finishes the jobs already posted, then joins. Undrained results are dropped.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Post(std::function<void()> job);
    // Any thread.
    void Deliver(std::function<void()> result);
    // Runs the delivered results in delivery order; owner's thread only.
    void DrainResults();
    // Blocks until every posted job has finished.
    void WaitUntilIdle();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::function<void()>> m_results;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;  // last: starts once the rest is built
};

}  // namespace Engine
