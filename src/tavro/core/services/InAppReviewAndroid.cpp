/*
 * Carries one review request through the Android plug-in and ends it with the caller's callback.
 * launch passes the object itself to the bridge as the listener, and the answer comes back by
 * method name through Invoke. Both outcomes end in onComplete, which queues the callback for the
 * main thread.
 */
#include "tavro/core/services/InAppReviewAndroid.h"

#include <exception>

#include "tavro/core/services/InAppReview.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Services {

std::shared_ptr<InAppReviewAndroid> InAppReviewAndroid::Launch(Engine::Action<> callback) {
    auto review = std::make_shared<InAppReviewAndroid>(std::move(callback));
    // A separate step after construction, because shared_from_this works only once a shared_ptr
    // owns the object.
    review->launch();
    return review;
}

InAppReviewAndroid::InAppReviewAndroid(Engine::Action<> callback_)
    : Engine::NativeProxy(listenerInterface), callback(std::move(callback_)) {}

void InAppReviewAndroid::launch() {
    // PENDING(WarningPanel): progressPanel = WarningPanel::ShowPleaseWait(true, true), the please-wait box above
    // the fade and as an ordered view.
    try {
        Engine::NativeBridge::CallStatic(bridgeClass, "launch", shared_from_this());
    } catch (...) {
        Utility::TavroDebugExtensions::Exception(Utility::TavroDebug::SceneLoader, "Launch In-App review failed",
                                                 std::current_exception());
        onFailed();
    }
}

void InAppReviewAndroid::onFailed() {
    // Queued ahead of the callback that onComplete adds; the queue keeps its order, so the store
    // page opens first.
    NextFrameCall::Add([] { InAppReview::OpenBrowser(); });
    onComplete();
}

void InAppReviewAndroid::onComplete() {
    // The captured pointer keeps the review alive until the queued call has run, even when the
    // caller dropped the one Launch returned.
    NextFrameCall::Add([self = shared_from_this()] {
        // PENDING(WarningPanel): close progressPanel here, before the callback.
        if (self->callback) self->callback();
    });
}

bool InAppReviewAndroid::Invoke(std::string_view method, std::span<const int64_t> /*args*/) {
    if (method == "onComplete")
        onComplete();
    else if (method == "onFailed")
        onFailed();
    else
        return false;
    return true;
}

}  // namespace Tavro::Services
