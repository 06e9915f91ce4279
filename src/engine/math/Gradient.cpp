/*
 * Cleans and sorts gradient keys when they are set, so that evaluation can search them by
 * bisection. Colour and alpha keys stay in separate lists and are sampled independently, then
 * merged into one colour.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace Engine {
namespace {

template <class Key>
void Normalize(std::vector<Key>& keys) {
    // NaN has to go before the sort, because it would break the ordering the comparator must
    // provide.
    std::erase_if(keys, [](const Key& k) { return std::isnan(k.time); });
    for (Key& k : keys) k.time = Mathf::Clamp01(k.time);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Blends get(key) between the keys around time; keys are sorted and not empty.
template <class Key, class Get>
auto Sample(const std::vector<Key>& keys, float time, Get get) {
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    // The early returns guarantee a key on both sides. k1 is strictly later than time, so the
    // divisor is positive even among duplicate times. Keys at 0.2 and 0.6 sampled at 0.3 give t =
    // 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& k0 = *(next - 1);
    const Key& k1 = *next;
    float t = (time - k0.time) / (k1.time - k0.time);
    return get(k0) + (get(k1) - get(k0)) * t;
}

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    Normalize(colorKeys);
    Normalize(alphaKeys);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    time = std::isnan(time) ? 0.0f : Mathf::Clamp01(time);
    Color c = Color::White();
    if (!colorKeys_.empty()) c = Sample(colorKeys_, time, [](const GradientColorKey& k) { return k.color; });
    // Replaces whatever alpha the colour keys carried.
    c.a = alphaKeys_.empty() ? 1.0f : Sample(alphaKeys_, time, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

}  // namespace Engine
