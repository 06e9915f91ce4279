#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/NativeBridge.h"

namespace Engine {

// A fake plug-in class that answers its static methods from a script. Each answered call starts a thread of
// its own, which makes the scripted listener calls in order, as a real plug-in would from its worker thread.
// Join waits for those threads, so tests see every callback without sleeping.
class ScriptedNativePlugin final : public NativePlugin {
public:
    struct Callback {
        std::string method;
        std::vector<int64_t> args;
    };

    ~ScriptedNativePlugin() override;

    // A call of that method answers with these listener calls; the last script set for a method wins.
    void SetAnswer(std::string method, std::vector<Callback> callbacks);
    // A call of that method throws NativeError with the message (and answers nothing).
    void SetFailure(std::string method, std::string message);

    // A method with neither an answer nor a failure throws NativeError as missing.
    void CallStatic(std::string_view method, std::shared_ptr<NativeProxy> listener) override;
    // Recorded like the above; an answered method returns without callbacks, having no listener.
    void CallStatic(std::string_view method, std::span<const int64_t> args) override;

    // Blocks until every answering thread has ended.
    void Join();
    // The methods called, in order.
    std::vector<std::string> Calls() const;
    // The listener calls the proxies had no method for.
    std::vector<std::string> Unanswered() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Callback>, std::less<>> answers_;
    std::map<std::string, std::string, std::less<>> failures_;
    std::vector<std::string> calls_;
    std::vector<std::string> unanswered_;
    std::vector<std::thread> threads_;
};

}  // namespace Engine
