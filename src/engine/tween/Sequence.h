#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace Engine {

// A handle to a timeline of tweens, intervals and callbacks. Tweens placed in it are played by it and no
// longer run or take commands on their own. It is built before it starts: changes after its first update
// are refused with a warning. Its ease has no effect; its loops repeat the whole timeline.
class Sequence : public TweenOptions<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : TweenOptions(id) {}

    // At the end of the timeline. The tween must be active, not started and in no other sequence; a tween
    // with endless loops plays its loop once here.
    Sequence Append(const TweenHandle& tween);
    // At the start time of the tween placed last, so the two play together.
    Sequence Join(const TweenHandle& tween);
    // At a time of the timeline (seconds, negative counts as 0).
    Sequence Insert(float atTime, const TweenHandle& tween);
    Sequence AppendInterval(float seconds);
    // Called when the timeline passes the current end.
    Sequence AppendCallback(std::function<void()> callback);
};

}  // namespace Engine
