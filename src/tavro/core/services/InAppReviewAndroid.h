#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/events/Action.h"
#include "engine/platform/NativeBridge.h"

namespace Tavro::Services {

// The review plug-in's listener ("com.tavroplugins.review.AppReviewListener") for one review: launch, then
// exactly one of complete or failed (failed also completes). The plug-in calls back from its own thread;
// every effect is handed to the main-thread queue and runs in the next frame.
class InAppReviewAndroid : public Engine::NativeProxy, public std::enable_shared_from_this<InAppReviewAndroid> {
public:
    static constexpr const char* listenerInterface = "com.tavroplugins.review.AppReviewListener";
    static constexpr const char* bridgeClass = "com.tavroplugins.review.AppReviewBridge";

    // Main thread: shows the please-wait box and asks the plug-in for its review flow.
    static std::shared_ptr<InAppReviewAndroid> Launch(Engine::Action<> callback);

    explicit InAppReviewAndroid(Engine::Action<> callback);

    // Any thread. Next frame: the box is closed, then the callback runs.
    void onComplete();
    // Any thread. Next frame: the store page opens, then as onComplete.
    void onFailed();

    bool Invoke(std::string_view method, std::span<const int64_t> args) override;

    std::string nativePackage;  // never set
    const Engine::Action<> callback;

private:
    void launch();
};

}  // namespace Tavro::Services
