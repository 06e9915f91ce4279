/*
 * Runs posted jobs one at a time on a single thread and carries their results back to the owner
 * through a second queue. One mutex guards both queues and both flags. It is released while a job
 * or a result runs, so either may call Post or Deliver without deadlocking.
 */
#include "engine/core/WorkerThread.h"

#include <exception>
#include <string>

#include "engine/io/Log.h"

namespace Engine {

WorkerThread::WorkerThread() : m_thread([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void WorkerThread::Post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void WorkerThread::Deliver(std::function<void()> result) {
    std::lock_guard lock(m_mutex);
    m_results.push_back(std::move(result));
}

void WorkerThread::DrainResults() {
    std::vector<std::function<void()>> results;
    {
        std::lock_guard lock(m_mutex);
        results.swap(m_results);
    }
    for (auto& result : results) result();
}

void WorkerThread::WaitUntilIdle() {
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough: a running job has already left it, hence m_busy. A job that
    // waited here would wait for itself.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void WorkerThread::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) return;  // stopping, and nothing left to do
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            Engine::Log::Exception(std::string("WorkerThread: a job failed: ") + e.what());
        } catch (...) {
            Engine::Log::Exception("WorkerThread: a job failed");
        }
        // Destroys the job's captures before idle is reported and outside the lock, so their
        // destructors may still post.
        job = nullptr;
        lock.lock();
        m_busy = false;
        if (m_jobs.empty()) m_idle.notify_all();
    }
}

}  // namespace Engine
