/*
 * Plays back scripted replies to native calls: a call is logged, looked up by method name, and
 * then throws, returns, or starts a thread that calls the listener. One mutex guards the scripts,
 * the logs and the thread list, which the caller and the workers share. A test sets its scripts,
 * makes the call, and joins before it reads the results.
 */
#include "engine/platform/ScriptedNativePlugin.h"

namespace Engine {

// The workers capture this, so they must end before the members are destroyed.
ScriptedNativePlugin::~ScriptedNativePlugin() { Join(); }

void ScriptedNativePlugin::SetAnswer(std::string method, std::vector<Callback> callbacks) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Dropping the other map's entry keeps a method in one map at most; it comes first because the
    // next line moves the name away.
    failures_.erase(method);
    answers_[std::move(method)] = std::move(callbacks);
}

void ScriptedNativePlugin::SetFailure(std::string method, std::string message) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.erase(method);
    failures_[std::move(method)] = std::move(message);
}

void ScriptedNativePlugin::CallStatic(std::string_view method, std::shared_ptr<NativeProxy> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.emplace_back(method);
    if (auto failure = failures_.find(method); failure != failures_.end()) throw NativeError(failure->second);
    auto answer = answers_.find(method);
    if (answer == answers_.end()) throw NativeError("Native method missing: " + std::string(method));
    threads_.emplace_back([this, listener = std::move(listener), callbacks = answer->second] {
        for (const Callback& callback : callbacks) {
            // Runs without the mutex, so a listener may call back into this plug-in. With a null
            // listener every callback counts as unanswered.
            if (listener && listener->Invoke(callback.method, callback.args)) continue;
            std::lock_guard<std::mutex> guard(mutex_);
            unanswered_.push_back(callback.method);
        }
    });
}

void ScriptedNativePlugin::CallStatic(std::string_view method, std::span<const int64_t> /*args*/) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.emplace_back(method);
    if (auto failure = failures_.find(method); failure != failures_.end()) throw NativeError(failure->second);
    if (!answers_.contains(method)) throw NativeError("Native method missing: " + std::string(method));
}

void ScriptedNativePlugin::Join() {
    std::vector<std::thread> threads;
    {
        // Joining happens outside the lock: a worker may need the mutex to finish.
        std::lock_guard<std::mutex> lock(mutex_);
        threads.swap(threads_);
    }
    for (auto& thread : threads) thread.join();
}

std::vector<std::string> ScriptedNativePlugin::Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<std::string> ScriptedNativePlugin::Unanswered() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unanswered_;
}

}  // namespace Engine
