/*
 * Carries out the handle's operations by resolving its id to a TweenCore on every call, so no
 * pointer is held between calls. Which lookup a method uses decides what it accepts: Find serves
 * queries and plain settings, FindControllable the commands, and FindUnstarted the settings that
 * shape the timeline. A null result makes the call do nothing.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

namespace Engine {

bool TweenHandle::IsActive() const { return TweenManager::Find(id_) != nullptr; }

bool TweenHandle::IsPlaying() const {
    TweenCore* c = TweenManager::Find(id_);
    // The outermost sequence's flag decides, since a nested tween's own flag does not tell whether
    // its timeline is running.
    return c && c->Root()->playing;
}

void TweenHandle::Kill(bool complete) const {
    if (TweenCore* c = TweenManager::FindControllable(id_, "Kill")) TweenManager::Kill(*c, complete);
}

void TweenHandle::Complete() const {
    if (TweenCore* c = TweenManager::FindControllable(id_, "Complete")) TweenManager::Complete(*c);
}

void TweenHandle::Pause() const {
    if (TweenCore* c = TweenManager::FindControllable(id_, "Pause")) c->playing = false;
}

void TweenHandle::Play() const {
    if (TweenCore* c = TweenManager::FindControllable(id_, "Play")) c->playing = true;
}

void TweenHandle::ApplyEase(Ease ease) const {
    if (TweenCore* c = TweenManager::Find(id_)) c->ease = ease;
}

void TweenHandle::ApplyDelay(float seconds) const {
    // Negative and NaN delays both fail the comparison and become 0.
    if (TweenCore* c = TweenManager::FindUnstarted(id_, "SetDelay")) c->delay = seconds > 0.0f ? seconds : 0.0;
}

void TweenHandle::ApplyLoops(int32_t loops, LoopType type) const {
    if (TweenCore* c = TweenManager::FindUnstarted(id_, "SetLoops")) {
        // Every negative count is stored as -1 and 0 as 1, so -3 becomes endless and 0 plays once.
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    }
}

void TweenHandle::ApplyUpdate(bool unscaled) const {
    if (TweenCore* c = TweenManager::FindControllable(id_, "SetUpdate")) c->unscaled = unscaled;
}

void TweenHandle::ApplyTarget(const void* target) const {
    if (TweenCore* c = TweenManager::Find(id_)) c->target = target;
}

void TweenHandle::ApplyRecyclable(bool recyclable) const {
    if (TweenCore* c = TweenManager::Find(id_)) c->recyclable = recyclable;
}

// The function is moved into the chosen slot, replacing what was there; an empty function clears
// it.
void TweenHandle::ApplyCallback(Callback which, std::function<void()> fn) const {
    TweenCore* c = TweenManager::Find(id_);
    if (!c) return;
    switch (which) {
        case Callback::Start: c->onStart = std::move(fn); break;
        case Callback::Update: c->onUpdate = std::move(fn); break;
        case Callback::StepComplete: c->onStepComplete = std::move(fn); break;
        case Callback::Complete: c->onComplete = std::move(fn); break;
        case Callback::Kill: c->onKill = std::move(fn); break;
    }
}

}  // namespace Engine
