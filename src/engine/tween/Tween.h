#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Easing.h"

namespace Engine {

// How a looping tween starts its next loop: from the start again, or back the way it came.
enum class LoopType : int32_t { Restart = 0, Yoyo = 1 };

// Storage slot and serial number of a tween; the serial never repeats, so a stale id matches nothing.
struct TweenId {
    uint32_t slot = 0;
    uint64_t serial = 0;
};

// A weak handle to a tween or a sequence. Once the tween has ended (completed or killed) the handle reads
// as inactive and every operation on it does nothing, also after its storage was reused for another tween.
class TweenHandle {
public:
    bool IsActive() const;
    // Active and not paused (a tween inside a sequence plays when its sequence plays).
    bool IsPlaying() const;
    // Ends the tween; with complete it first jumps to its end value and runs its completion. A tween with
    // endless loops has no end: complete is ignored for it.
    void Kill(bool complete = false) const;
    // Jumps to the end value (OnUpdate, OnStepComplete, OnComplete), then ends the tween (OnKill). Refused
    // with a warning for endless loops.
    void Complete() const;
    void Pause() const;
    void Play() const;

    TweenId Id() const { return id_; }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.id_.serial == b.id_.serial && a.id_.slot == b.id_.slot;
    }

protected:
    enum class Callback { Start, Update, StepComplete, Complete, Kill };

    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id_(id) {}
    void ApplyEase(Ease ease) const;
    void ApplyDelay(float seconds) const;
    void ApplyLoops(int32_t loops, LoopType type) const;
    void ApplyUpdate(bool unscaled) const;
    void ApplyTarget(const void* target) const;
    void ApplyRecyclable(bool recyclable) const;
    void ApplyCallback(Callback which, std::function<void()> fn) const;

    TweenId id_;
};

// The chainable settings, returning the handle's own type. Delay, loops, update mode and target are
// fixed once the tween has started or joined a sequence; later changes are refused with a warning.
template <class Self>
class TweenOptions : public TweenHandle {
public:
    Self SetEase(Ease ease) {
        ApplyEase(ease);
        return Me();
    }
    Self SetDelay(float seconds) {
        ApplyDelay(seconds);
        return Me();
    }
    // loops: 1 or more, or -1 (any negative) for endless; 0 counts as 1.
    Self SetLoops(int32_t loops, LoopType type = LoopType::Restart) {
        ApplyLoops(loops, type);
        return Me();
    }
    // true: runs on unscaled time, unaffected by the time scale.
    Self SetUpdate(bool unscaled) {
        ApplyUpdate(unscaled);
        return Me();
    }
    // An identity for Tweens::Kill(target); never dereferenced.
    Self SetTarget(const void* target) {
        ApplyTarget(target);
        return Me();
    }
    // Its storage may be reused once it has ended, whatever the global recycling setting.
    Self SetRecyclable(bool recyclable = true) {
        ApplyRecyclable(recyclable);
        return Me();
    }
    // Each callback slot holds one function; setting it again replaces the previous one.
    Self OnStart(std::function<void()> fn) { return Set(Callback::Start, std::move(fn)); }
    Self OnUpdate(std::function<void()> fn) { return Set(Callback::Update, std::move(fn)); }
    Self OnStepComplete(std::function<void()> fn) { return Set(Callback::StepComplete, std::move(fn)); }
    Self OnComplete(std::function<void()> fn) { return Set(Callback::Complete, std::move(fn)); }
    // Runs whenever the tween ends: after OnComplete, or when it is killed.
    Self OnKill(std::function<void()> fn) { return Set(Callback::Kill, std::move(fn)); }

protected:
    TweenOptions() = default;
    explicit TweenOptions(TweenId id) : TweenHandle(id) {}

private:
    Self Set(Callback which, std::function<void()> fn) {
        ApplyCallback(which, std::move(fn));
        return Me();
    }
    Self Me() const { return static_cast<const Self&>(*this); }
};

// A handle to any tween or sequence; typed handles convert to it.
class Tween : public TweenOptions<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenId id) : TweenOptions(id) {}
    template <class S>
    Tween(const TweenOptions<S>& other) : TweenOptions(other.Id()) {}  // NOLINT: implicit by design
};

}  // namespace Engine
