/*
 * Turns a callback and a time into a routine started through CoroutineHandler. Invoke and
 * InvokeRepeating check their arguments and wrap them in a Wait, while the DelayedCall forms only
 * fix the clock that Invoke uses. The undestroyable flag is negated on the way, because Start asks
 * the opposite question: whether to bind to the scene.
 */
#include "tavro/core/services/DelayedCallHandler.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/services/NextFrameCall.h"

namespace Tavro {
namespace {
void RequireCallback(const Engine::Action<>& callback) {
    if (!callback) throw std::invalid_argument("Value cannot be null. (Parameter 'callback')");
}
}  // namespace

Engine::RoutineHandle DelayedCallHandler::Invoke(const void* /*any*/, Engine::Action<> callback, float time,
                                                 bool realtime, bool undestroyable) {
    RequireCallback(callback);
    // After a frame of 0.016 s, a time of 0.01 goes to the queue and 0.02 starts a routine. A
    // queued call cannot be cancelled through StopDelayedCall, as its handle is empty.
    if (time < Engine::Time::DeltaTime()) {
        NextFrameCall::Add(std::move(callback));
        return {};
    }
    return CoroutineHandler::Start(CoroutineHandler::Wait(time, std::move(callback), false, realtime), !undestroyable);
}

Engine::RoutineHandle DelayedCallHandler::InvokeRepeating(const void* /*any*/, Engine::Action<> callback,
                                                          float repeat_rate, bool realtime, bool undestroyable) {
    RequireCallback(callback);
    // The negated test also rejects NaN, which a plain check for 0 or less would let through.
    if (!(repeat_rate > 0.0f)) throw std::invalid_argument("cannot be zero (Parameter 'repeat_rate')");
    return CoroutineHandler::Start(CoroutineHandler::Wait(repeat_rate, std::move(callback), true, realtime),
                                   !undestroyable);
}

Engine::RoutineHandle DelayedCallHandler::DelayedCall(Engine::Action<> callback, float t, bool undestroyable) {
    return Invoke(nullptr, std::move(callback), t, true, undestroyable);
}

Engine::RoutineHandle DelayedCallHandler::DelayedCallScaled(Engine::Action<> callback, float t, bool undestroyable) {
    return Invoke(nullptr, std::move(callback), t, false, undestroyable);
}

void DelayedCallHandler::StopDelayedCall(const Engine::RoutineHandle& handle) { CoroutineHandler::Stop(handle); }

}  // namespace Tavro
