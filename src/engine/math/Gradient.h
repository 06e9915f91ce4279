#pragma once
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

struct GradientColorKey {
    Color color;
    float time = 0.0f;

    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(const Color& color_, float time_) : color(color_), time(time_) {}
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;

    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float alpha_, float time_) : alpha(alpha_), time(time_) {}
};

// Colour over [0, 1]: RGB blended linearly between colour keys, alpha between alpha keys, each held flat
// before its first key and after its last. Without keys the gradient is opaque white.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
        SetKeys(std::move(colorKeys), std::move(alphaKeys));
    }

    // Keys are sorted by time (stable, so equal times keep their order and make a hard edge); times are
    // clamped to [0, 1] and keys with a NaN time are dropped.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

    // time is clamped to [0, 1]; NaN reads as 0.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace Engine
