/*
 * Checks how static calls by class and method name reach a registered plugin and how its answers
 * come back to a proxy. A test registers a ScriptedNativePlugin, calls through NativeBridge and
 * compares what plugin and proxy recorded. Answers arrive on another thread, so Join has to come
 * before the proxy's records are read.
 */
#include "engine/platform/NativeBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/ScriptedNativePlugin.h"

namespace {

using Engine::NativeBridge;
using Engine::NativeError;
using Engine::ScriptedNativePlugin;

// Records every call it gets and the thread it came from.
class RecordingProxy final : public Engine::NativeProxy {
public:
    RecordingProxy() : Engine::NativeProxy("com.tavroplugins.test.Listener") {}

    // Returning false tells the caller that the method is not handled, and such a call is not
    // recorded. Arguments follow the name after spaces, as in "onBeginLoadAppUpdate 300".
    bool Invoke(std::string_view method, std::span<const int64_t> args) override {
        if (method == "unknown") return false;
        std::lock_guard<std::mutex> lock(mutex);
        std::string call(method);
        for (int64_t a : args) call += " " + std::to_string(a);
        calls.push_back(call);
        threads.push_back(std::this_thread::get_id());
        return true;
    }

    // Guards both vectors while answers arrive. They grow together, so the same index in each
    // belongs to the same call. The tests read them without the lock, which needs the answering
    // thread to be finished.
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
};

class NativeBridgeTest : public ::testing::Test {
protected:
    // Registrations are static and would otherwise carry over into the next test.
    void TearDown() override { NativeBridge::ResetForTests(); }
};

TEST_F(NativeBridgeTest, ACallOnAClassThatIsNotThereFailsAsMissing) {
    auto proxy = std::make_shared<RecordingProxy>();
    EXPECT_FALSE(NativeBridge::HasClass("com.tavroplugins.review.AppReviewBridge"));
    try {
        NativeBridge::CallStatic("com.tavroplugins.review.AppReviewBridge", "launch", proxy);
        FAIL() << "no error";
    } catch (const NativeError& e) {
        // The message has to name the class that was asked for.
        EXPECT_NE(std::string(e.what()).find("com.tavroplugins.review.AppReviewBridge"), std::string::npos);
    }
    EXPECT_TRUE(proxy->calls.empty());
}

TEST_F(NativeBridgeTest, AScriptedPluginAnswersInOrderFromAThreadOfItsOwn) {
    auto plugin = std::make_shared<ScriptedNativePlugin>();
    // The middle answer is the one RecordingProxy refuses; it must neither stop the answer after
    // it nor get lost.
    plugin->SetAnswer("check", {{"onBeginLoadAppUpdate", {300}}, {"unknown", {}}, {"onSkippedAppUpdate", {}}});
    NativeBridge::Register("com.tavroplugins.appupdate.AppUpdateBridge", plugin);
    auto proxy = std::make_shared<RecordingProxy>();

    NativeBridge::CallStatic("com.tavroplugins.appupdate.AppUpdateBridge", "check", proxy);
    // Waits for the answering thread; without it the proxy's vectors could still be changing
    // below.
    plugin->Join();

    EXPECT_EQ(plugin->Calls(), std::vector<std::string>{"check"});
    EXPECT_EQ(proxy->calls, (std::vector<std::string>{"onBeginLoadAppUpdate 300", "onSkippedAppUpdate"}));
    // An answer for which Invoke returned false ends up here.
    EXPECT_EQ(plugin->Unanswered(), std::vector<std::string>{"unknown"});
    // Asserted, not just expected, because the next line indexes the vector.
    ASSERT_EQ(proxy->threads.size(), 2u);
    EXPECT_NE(proxy->threads[0], std::this_thread::get_id());
}

TEST_F(NativeBridgeTest, ScriptedFailuresAndUnknownMethodsThrowAndAnswerNothing) {
    auto plugin = std::make_shared<ScriptedNativePlugin>();
    plugin->SetFailure("launch", "no review flow");
    NativeBridge::Register("com.tavroplugins.review.AppReviewBridge", plugin);
    auto proxy = std::make_shared<RecordingProxy>();

    EXPECT_THROW(NativeBridge::CallStatic("com.tavroplugins.review.AppReviewBridge", "launch", proxy), NativeError);
    // "other" was given neither an answer nor a failure, and that alone makes the call throw.
    EXPECT_THROW(NativeBridge::CallStatic("com.tavroplugins.review.AppReviewBridge", "other", proxy), NativeError);
    plugin->Join();
    EXPECT_TRUE(proxy->calls.empty());

    // Registering a null plugin takes the class away again.
    NativeBridge::Register("com.tavroplugins.review.AppReviewBridge", nullptr);
    EXPECT_FALSE(NativeBridge::HasClass("com.tavroplugins.review.AppReviewBridge"));
}

TEST_F(NativeBridgeTest, CallsWithIntegerArgumentsReachThePluginOrFail) {
    const std::vector<int64_t> args{20};
    const std::string className = "com.tavroplugins.test.Device";
    // Nothing is registered under this name yet, so the call fails before any plugin is involved.
    EXPECT_THROW(NativeBridge::CallStatic(className, "Vibrate", args), NativeError);

    auto plugin = std::make_shared<ScriptedNativePlugin>();
    // An empty list of answers still makes the method known, so calling it succeeds.
    plugin->SetAnswer("Vibrate", {});
    plugin->SetFailure("Stop", "refused");
    NativeBridge::Register(className, plugin);
    NativeBridge::CallStatic(className, "Vibrate", args);
    EXPECT_THROW(NativeBridge::CallStatic(className, "Stop", std::span<const int64_t>()), NativeError);
    EXPECT_THROW(NativeBridge::CallStatic(className, "Other", args), NativeError);
    // Calls that throw are recorded too. The first "Vibrate" is absent, as it came before the
    // registration.
    EXPECT_EQ(plugin->Calls(), (std::vector<std::string>{"Vibrate", "Stop", "Other"}));
}

}  // namespace
