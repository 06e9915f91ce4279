#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace Engine {

// Float maths in degrees where angles are involved.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive float (denormal).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    // Saturates: the magnitude of INT32_MIN is not representable.
    static constexpr int32_t Abs(int32_t v) {
        if (v == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
        return v < 0 ? -v : v;
    }

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static constexpr int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
    // An empty list gives 0.
    static constexpr float Min(std::initializer_list<float> values) {
        return values.size() == 0 ? 0.0f : std::min(values);
    }
    static constexpr float Max(std::initializer_list<float> values) {
        return values.size() == 0 ? 0.0f : std::max(values);
    }

    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static constexpr int32_t Clamp(int32_t value, int32_t min, int32_t max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    // Like Clamp, but NaN becomes min too.
    static constexpr float ClampNaNToMin(float value, float min, float max) {
        return value > min ? Min(value, max) : min;
    }
    // NaN and negative values become 0.
    static constexpr float NonNegative(float value) { return ClampNaNToMin(value, 0.0f, Infinity); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }

    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    // t wrapped into [0, length]; 0 for a length that is not positive.
    static float Repeat(float t, float length) {
        if (!(length > 0.0f)) return 0.0f;
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // t wrapped into [0, length); 0 for a length that is not positive.
    static constexpr int32_t Repeat(int32_t t, int32_t length) {
        if (length <= 0) return 0;
        const int32_t r = t % length;
        return r < 0 ? r + length : r;
    }
    // Goes 0 -> length -> 0 with period 2 * length; symmetric around 0.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }

    // The shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    // Relative test: the difference is below a millionth of the larger magnitude (or a few denormals near 0).
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // Halves round to the even neighbour.
    static float Round(float f) {
        float lower = std::floor(f);
        float fraction = f - lower;
        if (fraction < 0.5f) return lower;
        if (fraction > 0.5f) return lower + 1.0f;
        return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    }
    // The integer conversions saturate at the int32 range; NaN gives 0.
    static int32_t RoundToInt(float f) { return ToInt(Round(f)); }
    static int32_t FloorToInt(float f) { return ToInt(std::floor(f)); }
    static int32_t CeilToInt(float f) { return ToInt(std::ceil(f)); }

    // Critically damped approach to target; velocity is carried between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
        smoothTime = Max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        float originalTarget = target;
        float maxChange = maxSpeed * smoothTime;
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
        float temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * decay;
        float output = target + (change + temp) * decay;
        // Never overshoot; this also settles a zero time step on the target without dividing by it.
        if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
            output = originalTarget;
            currentVelocity = 0.0f;
        }
        return output;
    }

private:
    static int32_t ToInt(float f) {
        if (std::isnan(f)) return 0;
        if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
        if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
        return static_cast<int32_t>(f);
    }
};

}  // namespace Engine
