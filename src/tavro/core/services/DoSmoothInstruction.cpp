/*
 * Moves a float or a vector towards a target at constant speed, one step per frame. The
 * constructors turn the duration into a speed, the chained setters adjust the run, and the
 * conversion to Routine drives MoveNext on a copy until it returns false. A float travels in the x
 * component of the same vectors, so looping and the arrival test serve both kinds.
 */
#include "tavro/core/services/DoSmoothInstruction.h"

#include <cmath>
#include <utility>

#include "engine/core/Time.h"

namespace Tavro {

DoSmoothInstruction::DoSmoothInstruction(float current_, float target_, float duration, Engine::Action<float> onChange)
    : startValue(current_, 0, 0), target(target_, 0, 0), changeFloat(std::move(onChange)) {
    if (duration > 0.0f) {
        current = Engine::Vector3(current_, 0, 0);
        // Distance over duration: 2 to 10 in 4 seconds gives 2 units per second.
        multiplier = std::fabs(target_ - current_) / duration;
    } else {
        current = target;
    }
}

DoSmoothInstruction::DoSmoothInstruction(const Engine::Vector3& current_, const Engine::Vector3& target_,
                                         float duration, Engine::Action<Engine::Vector3> onChange)
    : startValue(current_), target(target_), changeVector(std::move(onChange)) {
    if (duration > 0.0f) {
        current = current_;
        multiplier = Engine::Vector3::Distance(current_, target_) / duration;
        likeVector = true;
    } else {
        current = target;
    }
}

DoSmoothInstruction& DoSmoothInstruction::OnComplete(Engine::Action<> action) {
    complete.push_back(std::move(action));
    return *this;
}

DoSmoothInstruction& DoSmoothInstruction::SetUnscaleTime(bool value) {
    unscaledTime = value;
    return *this;
}

DoSmoothInstruction& DoSmoothInstruction::SetLoop(int32_t loopCount_, bool likeYoyo_) {
    // Stores the runs left after the first, so 3 becomes 2. A negative count never reaches 0 and
    // loops without end.
    loopCount = loopCount_ > 0 ? loopCount_ - 1 : loopCount_;
    likeYoyo = likeYoyo_;
    return *this;
}

DoSmoothInstruction& DoSmoothInstruction::From() {
    // The start of every further run is the new current value, and the end is the given start (which an
    // instant movement has already left behind in current).
    Engine::Vector3 givenStart = startValue;
    // Given 2 to 10, the run now goes from 10 to 2; the distance is the same, so the speed stays
    // valid.
    current = target;
    target = givenStart;
    startValue = current;
    return *this;
}

bool DoSmoothInstruction::MoveNext() {
    if (multiplier == 0.0f) {
        current = target;  // instant: also every further run of a loop
    } else {
        float d = multiplier * (unscaledTime ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime());
        if (likeVector) {
            current = Engine::Vector3::MoveTowards(current, target, d);
        } else {
            float remaining = target.x - current.x;
            // A step that would overshoot lands exactly on the target: at 9.9 heading for 10, a
            // step of 0.2 gives 10.
            current.x = std::fabs(remaining) <= d ? target.x : current.x + std::copysign(d, remaining);
        }
    }
    if (changeFloat)
        changeFloat(current.x);
    else if (changeVector)
        changeVector(current);

    // The squared distance is compared, so arrival means closer than about 0.00001.
    if ((current - target).SqrMagnitude() >= 1e-10f) return true;
    if (loopCount == 0) {
        for (const auto& action : complete) action();
        return false;
    }
    if (likeYoyo) {
        // Swaps the ends: after 2 to 10, the target becomes 2 and the next start 10, while current
        // stays put and moves back.
        target = std::exchange(startValue, current);
    } else {
        current = startValue;
    }
    if (loopCount > 0) --loopCount;
    return true;
}

DoSmoothInstruction::operator Engine::Routine() const { return Run(*this); }

// The copy in the coroutine's frame means setters called on the original after the conversion do
// not affect this run.
Engine::Routine DoSmoothInstruction::Run(DoSmoothInstruction self) {
    while (self.MoveNext()) co_await Engine::NextFrame{};
}

}  // namespace Tavro
