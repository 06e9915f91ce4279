/*
 * Builds value tracks and sequences, hands them to TweenManager and wraps the returned ids in
 * handles; the remaining calls pass straight through to the manager. Nothing plays here, since a
 * new tween first moves in the manager's frame pass.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/TweenManager.h"

namespace Engine {

template <class T>
Tweener<T> Tweens::Make(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    // Checked before Create, so a refused call takes no slot and its handle stays empty.
    if (!getter || !setter) {
        TweenManager::Error("Tween: To needs a getter and a setter");
        return {};
    }
    return Tweener<T>(TweenManager::Create(
        std::make_unique<ValueTrack<T>>(std::move(getter), std::move(setter), endValue), duration));
}

// The header's To calls Make for these types, but the body is visible only here, so a new value
// type needs its own instantiation.
template Tweener<float> Tweens::Make<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tweener<int32_t> Tweens::Make<int32_t>(std::function<int32_t()>, std::function<void(int32_t)>, int32_t,
                                                float);
template Tweener<Color> Tweens::Make<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Tweener<float> Tweens::Virtual(float from, float to, float duration, std::function<void(float)> onUpdate) {
    // There is no getter to read, so SetFrom must supply the start value before the tween can run.
    auto track = std::make_unique<ValueTrack<float>>(nullptr, std::move(onUpdate), to);
    track->SetFrom(from);
    return Tweener<float>(TweenManager::Create(std::move(track), duration));
}

Sequence Tweens::NewSequence() { return Sequence(TweenManager::CreateSequence()); }

// The empty sequence has length 0 with the callback at 0, so the first move past the delay runs it
// and completes the sequence.
Tween Tweens::DelayedCall(float delay, std::function<void()> callback) {
    return NewSequence().AppendCallback(std::move(callback)).SetDelay(delay);
}

int32_t Tweens::PauseAll() { return TweenManager::PauseAll(); }
int32_t Tweens::PlayAll() { return TweenManager::PlayAll(); }
std::vector<Tween> Tweens::PausedTweens() { return TweenManager::PausedTweens(); }
int32_t Tweens::KillAll() { return TweenManager::KillAll(); }
int32_t Tweens::Kill(const void* target, bool complete) {
    // KillTarget takes null to mean all tweens, so null is stopped here and kills none.
    return target ? TweenManager::KillTarget(target, complete) : 0;
}
int32_t Tweens::ActiveCount() { return TweenManager::ActiveCount(); }

void Tweens::Init(bool recycling, bool safeMode, TweenLogLevel logLevel) {
    TweenManager::SetRecycling(recycling);
    TweenManager::SetSafeMode(safeMode);
    TweenManager::SetLogLevel(logLevel);
}
void Tweens::SetRecycling(bool recycling) { TweenManager::SetRecycling(recycling); }
bool Tweens::Recycling() { return TweenManager::Recycling(); }
void Tweens::SetSafeMode(bool safeMode) { TweenManager::SetSafeMode(safeMode); }
bool Tweens::SafeMode() { return TweenManager::SafeMode(); }
void Tweens::SetLogLevel(TweenLogLevel level) { TweenManager::SetLogLevel(level); }
TweenLogLevel Tweens::LogLevel() { return TweenManager::LogLevel(); }

}  // namespace Engine
