#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"

namespace Engine {

enum class TweenLogLevel : int32_t {
    Default = 0,     // warnings and errors
    Verbose = 1,     // also uses of ended handles
    ErrorsOnly = 2,
};

// The tween engine: creates tweens and acts on all of them. Tweens advance once per frame after the
// routines resumed after Update, by the frame's scaled or unscaled time. A new tween waits for that pass
// (even with zero duration it completes there, never inside the call that made it), reads its start
// value from the getter when it starts (after its delay) and uses the default ease (OutQuad) unless told
// otherwise. Main thread only.
class Tweens {
public:
    // Tweens a float, an int32_t (rounded half to even, within the int32 range) or a Color from the
    // getter's value to endValue over duration seconds (negative counts as 0). Without a getter or a
    // setter it logs an error and returns an inactive handle.
    template <class T, class Getter, class Setter>
    static Tweener<T> To(Getter&& getter, Setter&& setter, T endValue, float duration) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, int32_t> || std::is_same_v<T, Color>,
                      "tweened values are float, int32_t or Color");
        return Make<T>(std::function<T()>(std::forward<Getter>(getter)),
                       std::function<void(T)>(std::forward<Setter>(setter)), endValue, duration);
    }
    // A float bound to nothing: onUpdate gets each new value (it may be empty).
    static Tweener<float> Virtual(float from, float to, float duration, std::function<void(float)> onUpdate);
    static Sequence NewSequence();
    // Calls callback once after delay seconds (scaled unless SetUpdate(true)).
    static Tween DelayedCall(float delay, std::function<void()> callback);

    // Tweens inside a sequence are left to it by the operations below.
    // Pauses every playing tween; returns how many it paused.
    static int32_t PauseAll();
    // Plays every paused tween; returns how many it started.
    static int32_t PlayAll();
    // The paused tweens in creation order.
    static std::vector<Tween> PausedTweens();
    // Kills every tween without completing it; returns how many.
    static int32_t KillAll();
    // Kills the tweens whose target is target; returns how many.
    static int32_t Kill(const void* target, bool complete = false);
    // Tweens and sequences alive; those inside a sequence count as part of it.
    static int32_t ActiveCount();

    // Settings the framework applies at start-up. Recycling keeps ended tweens' storage for new ones. Safe
    // mode catches an exception thrown by a getter, setter or callback: it is logged as an error and that
    // tween (its outermost sequence) is killed; without it the exception propagates.
    static void Init(bool recycling, bool safeMode, TweenLogLevel logLevel);
    static void SetRecycling(bool recycling);
    static bool Recycling();
    static void SetSafeMode(bool safeMode);
    static bool SafeMode();
    static void SetLogLevel(TweenLogLevel level);
    static TweenLogLevel LogLevel();

private:
    template <class T>
    static Tweener<T> Make(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);
};

extern template Tweener<float> Tweens::Make<float>(std::function<float()>, std::function<void(float)>, float,
                                                   float);
extern template Tweener<int32_t> Tweens::Make<int32_t>(std::function<int32_t()>, std::function<void(int32_t)>,
                                                       int32_t, float);
extern template Tweener<Color> Tweens::Make<Color>(std::function<Color()>, std::function<void(Color)>, Color,
                                                   float);

}  // namespace Engine
