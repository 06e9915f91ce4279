#pragma once
#include <cstdint>

namespace Engine {

// Easing curves by their editor numbers; Unset stands for the default ease (OutQuad).
enum class Ease : int32_t {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
};

struct Easing {
    static constexpr Ease kDefault = Ease::OutQuad;

    // Eased progress for t in [0, 1]: 0 at or below 0, 1 at or above 1 (Back and Elastic overshoot in
    // between). Flash blinks between start and end, four times at the end value, and ends there.
    // Values outside the enumeration evaluate as the default ease; NaN gives 0.
    static float Evaluate(Ease ease, float t);
};

}  // namespace Engine
