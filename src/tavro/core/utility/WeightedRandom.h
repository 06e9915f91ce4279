#pragma once
#include <cstdint>
#include <vector>

namespace Tavro::Utility {

// Index draws by weight, from the engine's shared generator.
class WeightedRandom {
public:
    WeightedRandom() = delete;

    // The cumulative normalised weights; the last entry is 1 up to rounding. Weights that do not sum to a positive
    // finite number count as equal.
    static std::vector<float> CalcLookups(const std::vector<float>& weights);
    // -1 for no lookups (without drawing); else the index of the first cumulative weight not below a uniform draw
    // in [0, 1], always a valid index.
    static int32_t PrecalculatedRandomW(const std::vector<float>& lookups);
    static int32_t RandomW(const std::vector<float>& weights);

private:
    friend struct WeightedRandomTestPeer;
    static int32_t BinarySearch(float needle, const std::vector<float>& lookups);
};

}  // namespace Tavro::Utility
