/*
 * Turns weights into a table of cumulative shares and finds by binary search the entry that a
 * uniform draw falls into. RandomW rebuilds the table for each draw, so code that draws often from
 * the same weights can keep the CalcLookups result and call PrecalculatedRandomW.
 */
#include "tavro/core/utility/WeightedRandom.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"

namespace Tavro::Utility {

std::vector<float> WeightedRandom::CalcLookups(const std::vector<float>& weights) {
    std::vector<float> lookups(weights.size());
    if (weights.empty()) return lookups;
    float sum = 0.0f;
    for (float w : weights) sum += w;
    // The negated comparison also catches a NaN sum. Four weights of 0 give 0.25, 0.5, 0.75, 1.
    if (!(sum > 0.0f) || !std::isfinite(sum)) {
        const float n = static_cast<float>(weights.size());
        for (size_t i = 0; i < weights.size(); ++i) lookups[i] = static_cast<float>(i + 1) / n;
        return lookups;
    }
    lookups[0] = weights[0] / sum;
    // Weights 1, 1, 2 give 0.25, 0.5, 1.
    for (size_t i = 1; i < weights.size(); ++i) lookups[i] = weights[i] / sum + lookups[i - 1];
    return lookups;
}

int32_t WeightedRandom::PrecalculatedRandomW(const std::vector<float>& lookups) {
    if (lookups.empty()) return -1;
    return BinarySearch(Engine::Random::Global().Value(), lookups);
}

int32_t WeightedRandom::RandomW(const std::vector<float>& weights) { return PrecalculatedRandomW(CalcLookups(weights)); }

int32_t WeightedRandom::BinarySearch(float needle, const std::vector<float>& lookups) {
    const auto n = static_cast<int32_t>(lookups.size());
    if (n < 2) return 0;
    int32_t lo = 0;
    int32_t hi = n - 1;
    int32_t mid = 0;
    int32_t found = -1;
    while (lo < hi) {
        mid = (lo + hi) / 2;
        const float value = lookups[static_cast<size_t>(mid)];
        if (value < needle) {
            lo = mid + 1;
        } else if (value > needle) {
            hi = mid - 1;
        } else {
            found = mid;  // equal, or not comparable
            break;
        }
    }
    // With one entry left, it is still unchecked: for 0.25, 0.5, 1 and needle 0.3, lo and hi end
    // at 0, 0.25 is too small, and index 1 results. If hi fell below lo, mid was the lowest
    // candidate and already above the needle.
    if (found < 0) {
        if (lo == hi)
            found = lookups[static_cast<size_t>(lo)] >= needle ? lo : lo + 1;
        else
            found = mid;
    }
    // A needle above the last entry (rounding leaves it just below 1) takes the last index.
    return std::clamp(found, 0, n - 1);
}

}  // namespace Tavro::Utility
