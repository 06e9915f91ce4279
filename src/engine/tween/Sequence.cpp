/*
 * Builds a timeline by looking up the sequence's record anew on each call and letting TweenManager
 * place tweens and callbacks in it. Each method returns the handle even when nothing was changed,
 * so a chain carries on.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace Engine {
namespace {

// Null when the lookup finds nothing or the id belongs to a plain tween; callers then do nothing.
TweenCore* Building(TweenId id, std::string_view operation) {
    TweenCore* c = TweenManager::FindUnstarted(id, operation);
    return c && c->isSequence ? c : nullptr;
}

}  // namespace

Sequence Sequence::Append(const TweenHandle& tween) {
    if (TweenCore* s = Building(id_, "Append")) TweenManager::Place(*s, s->duration, tween.Id(), false);
    return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) {
    if (TweenCore* s = Building(id_, "Join")) TweenManager::Place(*s, 0.0, tween.Id(), true);
    return *this;
}

Sequence Sequence::Insert(float atTime, const TweenHandle& tween) {
    if (TweenCore* s = Building(id_, "Insert"))
        TweenManager::Place(*s, atTime > 0.0f ? atTime : 0.0, tween.Id(), false);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    // Only moves the end: with duration 2, an interval of 0.5 makes the next Append start at 2.5.
    if (TweenCore* s = Building(id_, "AppendInterval"))
        if (seconds > 0.0f) s->duration += seconds;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenCore* s = Building(id_, "AppendCallback")) TweenManager::PlaceCallback(*s, std::move(callback));
    return *this;
}

}  // namespace Engine
