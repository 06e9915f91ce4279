#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

// The tween engine's own records; game code uses the handles.
namespace Engine {

// The value a tweener drives.
class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    virtual void Start() = 0;             // fixes the start and end values
    virtual void Apply(float eased) = 0;  // writes start + (end - start) * eased
};

template <class T>
class ValueTrack final : public TweenTrack {
public:
    ValueTrack(std::function<T()> getter, std::function<void(T)> setter, T endValue)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

    void SetFrom(T value) {
        from_ = value;
        hasFrom_ = true;
    }
    void SetRelative(bool relative) { relative_ = relative; }

    void Start() override {
        start_ = hasFrom_ || !getter_ ? from_ : getter_();
        if (relative_) end_ = Add(start_, end_);
    }
    void Apply(float eased) override {
        if (!setter_) return;
        if (eased == 0.0f) setter_(start_);
        else if (eased == 1.0f) setter_(end_);
        else setter_(Interpolate(eased));
    }

private:
    static T Add(T a, T b) {
        if constexpr (std::is_same_v<T, int32_t>) {
            int64_t sum = static_cast<int64_t>(a) + b;
            return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
        } else {
            return a + b;
        }
    }
    T Interpolate(float eased) const {
        if constexpr (std::is_same_v<T, int32_t>) {
            double v = static_cast<double>(start_) + (static_cast<double>(end_) - start_) * eased;
            double lower = std::floor(v);
            double fraction = v - lower;
            double rounded = fraction < 0.5 ? lower
                             : fraction > 0.5 ? lower + 1.0
                             : (std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0);
            rounded = std::clamp(rounded, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                 static_cast<double>(std::numeric_limits<int32_t>::max()));
            return static_cast<int32_t>(rounded);
        } else if constexpr (std::is_same_v<T, Color>) {
            return Color::LerpUnclamped(start_, end_, eased);
        } else {
            return start_ + (end_ - start_) * eased;
        }
    }

    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T from_{};
    T start_{};
    T end_;
    bool hasFrom_ = false;
    bool relative_ = false;
};

enum class TweenState : uint8_t {
    Active,
    Completing,  // running OnComplete; no longer active
    Ended,       // storage released at the next safe point
};

struct TweenCore;

struct SequenceItem {
    double start = 0;
    TweenCore* tween = nullptr;      // or a callback
    std::function<void()> callback;
};

struct TweenCore {
    uint64_t serial = 0;
    uint32_t slot = 0;
    TweenState state = TweenState::Ended;
    bool isSequence = false;
    bool playing = true;
    bool started = false;
    bool atEnd = false;
    bool unscaled = false;
    bool recyclable = false;
    Ease ease = Ease::Unset;
    LoopType loopType = LoopType::Restart;
    int32_t loops = 1;   // negative: endless
    double delay = 0;
    double duration = 0;  // one loop
    double elapsed = 0;   // since the timeline began, delay included
    const void* target = nullptr;
    TweenCore* parent = nullptr;  // the sequence playing it
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::unique_ptr<TweenTrack> track;  // tweeners
    std::vector<SequenceItem> items;    // sequences, by start time
    double lastPlaced = 0;              // start of the tween placed last (Join)

    bool Endless() const { return loops < 0; }
    // Delay plus every loop; endless tweens have no span.
    double Span() const { return delay + duration * static_cast<double>(std::max(loops, 1)); }
    TweenCore* Root() {
        TweenCore* c = this;
        while (c->parent) c = c->parent;
        return c;
    }
    // A blank tween; keeps the item list's storage.
    void Clear() {
        TweenCore blank;
        blank.items = std::move(items);
        blank.items.clear();
        blank.slot = slot;
        *this = std::move(blank);
    }
};

}  // namespace Engine
