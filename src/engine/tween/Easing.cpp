/*
 * Turns linear progress into eased progress. The public entry settles both ends itself, returning
 * exactly 0 or 1, and hands only values strictly between them to a switch of closed-form curves
 * worked in double. The curves may therefore miss their ends slightly: InExpo at 0 would give
 * 2^-10, about 0.001. No state is kept between calls.
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace Engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;
constexpr double kElastic = 2.0 * kPi / 3.0;
constexpr double kElasticInOut = 2.0 * kPi / 4.5;
constexpr double kFlashHalfCycles = 7.0;  // odd, so the last half-cycle lands on the end value

// Four parabolas of equal steepness. Since n is d squared, the first reaches 1 at t = 1/d, and the
// offsets added to the later ones make neighbouring arcs meet at 1 as well. For t = 0.5 the second
// arc applies: t becomes about -0.0455 and the result is about 0.7656.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// The second half is the first turned about (0.5, 0.5), so they join without a jump: with p = 2,
// 0.25 gives 0.125 and 0.75 gives 0.875.
double InOutPower(double t, double p) {
    return t < 0.5 ? std::pow(2.0, p - 1.0) * std::pow(t, p) : 1.0 - std::pow(-2.0 * t + 2.0, p) / 2.0;
}

double Evaluate(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine: return std::sin(t * kPi / 2.0);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad: return t * t;
        case Ease::Unset:
        case Ease::OutQuad: return t * (2.0 - t);
        case Ease::InOutQuad: return InOutPower(t, 2.0);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0 - std::pow(1.0 - t, 3.0);
        case Ease::InOutCubic: return InOutPower(t, 3.0);
        case Ease::InQuart: return std::pow(t, 4.0);
        case Ease::OutQuart: return 1.0 - std::pow(1.0 - t, 4.0);
        case Ease::InOutQuart: return InOutPower(t, 4.0);
        case Ease::InQuint: return std::pow(t, 5.0);
        case Ease::OutQuint: return 1.0 - std::pow(1.0 - t, 5.0);
        case Ease::InOutQuint: return InOutPower(t, 5.0);
        case Ease::InExpo: return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo: return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2.0)) + 1.0) / 2.0;
        case Ease::InElastic: return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * kElastic);
        case Ease::OutElastic: return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * kElastic) + 1.0;
        case Ease::InOutElastic:
            return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * kElasticInOut)) / 2.0
                           : std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * kElasticInOut) / 2.0 + 1.0;
        case Ease::InBack: return (kBack + 1.0) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            double u = t - 1.0;
            return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
        }
        // Dips below 0 before climbing: t = 0.25 makes u = 0.5 and gives about -0.0997.
        case Ease::InOutBack: {
            double u = 2.0 * t;
            if (t < 0.5) return u * u * ((kBackInOut + 1.0) * u - kBackInOut) / 2.0;
            u -= 2.0;
            return (u * u * ((kBackInOut + 1.0) * u + kBackInOut) + 2.0) / 2.0;
        }
        case Ease::InBounce: return 1.0 - OutBounce(1.0 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
        case Ease::Flash: return (1.0 - std::cos(kFlashHalfCycles * kPi * t)) / 2.0;
    }
    // Reached only by a value that matches no enumerator; the formula must stay equal to
    // OutQuad's.
    return t * (2.0 - t);
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    // Written as a negation so that NaN, for which every comparison is false, also returns here.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The namespace qualifier is needed: a plain Evaluate would find this member and call itself
    // without end.
    return static_cast<float>(Engine::Evaluate(ease, static_cast<double>(t)));
}

}  // namespace Engine
