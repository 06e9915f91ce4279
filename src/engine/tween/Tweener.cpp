/*
 * Changes the start value or relative mode of a tween's track through its handle. FindUnstarted
 * refuses tweens that have started or sit inside a sequence.
 */
#include "engine/tween/Tweener.h"

#include "engine/tween/TweenManager.h"

namespace Engine {

template <class T>
void TweenerSetFrom(TweenId id, T value) {
    // The cast gives null for a track of another value type, and the value is then ignored.
    if (TweenCore* c = TweenManager::FindUnstarted(id, "From"))
        if (auto* track = dynamic_cast<ValueTrack<T>*>(c->track.get())) track->SetFrom(value);
}

void TweenerSetRelative(TweenId id, bool relative) {
    TweenCore* c = TweenManager::FindUnstarted(id, "SetRelative");
    if (!c || !c->track) return;
    // The handle does not tell the value type, so each supported one is tried.
    if (auto* f = dynamic_cast<ValueTrack<float>*>(c->track.get())) f->SetRelative(relative);
    else if (auto* i = dynamic_cast<ValueTrack<int32_t>*>(c->track.get())) i->SetRelative(relative);
    else if (auto* k = dynamic_cast<ValueTrack<Color>*>(c->track.get())) k->SetRelative(relative);
}

template void TweenerSetFrom<float>(TweenId, float);
template void TweenerSetFrom<int32_t>(TweenId, int32_t);
template void TweenerSetFrom<Color>(TweenId, Color);

}  // namespace Engine
