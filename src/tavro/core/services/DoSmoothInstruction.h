#pragma once
#include <cstdint>
#include <vector>

#include "engine/events/Action.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"

namespace Tavro {

// Moves a float or a 3D vector toward a target at a constant speed, one step per frame, reporting every
// step; runs as a routine. A float movement uses the first component only. Main thread only.
class DoSmoothInstruction {
public:
    // Covers the distance in duration seconds; a duration of 0 or less jumps to the target at the first step.
    DoSmoothInstruction(float current, float target, float duration, Engine::Action<float> onChange);
    DoSmoothInstruction(const Engine::Vector3& current, const Engine::Vector3& target, float duration,
                        Engine::Action<Engine::Vector3> onChange);

    // Appended after the completion actions given before.
    DoSmoothInstruction& OnComplete(Engine::Action<> action);
    DoSmoothInstruction& SetUnscaleTime(bool value);
    // loopCount runs in all (0 and 1: one run), a negative count runs endlessly; likeYoyo alternates the
    // direction between runs.
    DoSmoothInstruction& SetLoop(int32_t loopCount = -1, bool likeYoyo = false);
    // Runs from the given target back to the given start.
    DoSmoothInstruction& From();

    // One step; false once the movement has completed.
    bool MoveNext();
    // A routine that steps once now and then once per frame until the movement completes.
    operator Engine::Routine() const;  // NOLINT: reads as the routine it is

private:
    static Engine::Routine Run(DoSmoothInstruction self);

    Engine::Vector3 startValue;
    Engine::Vector3 current;
    Engine::Vector3 target;
    float multiplier = 0;
    bool likeVector = false;
    bool unscaledTime = false;
    int32_t loopCount = 0;
    bool likeYoyo = false;
    std::vector<Engine::Action<>> complete;
    Engine::Action<float> changeFloat;
    Engine::Action<Engine::Vector3> changeVector;
};

}  // namespace Tavro
