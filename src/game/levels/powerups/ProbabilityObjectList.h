#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ScriptableObject.h"

namespace Engine {
class Template;
}

namespace Game::Scripts::Levels {

struct ProbabilityObjectEntry {
    const Engine::Template* Object = nullptr;  // builds an object carrying a RoadObject
    float Probability = 0.0f;                  // weight, at least 0
};

// Weighted list of road-object kinds. The running sums of the weights are built on first use.
class ProbabilityObjectList : public Engine::ScriptableObject {
public:
    std::vector<ProbabilityObjectEntry> m_entries;

    int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
    const ProbabilityObjectEntry& operator[](int32_t index) const;
    std::vector<ProbabilityObjectEntry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<ProbabilityObjectEntry>::const_iterator end() const { return m_entries.end(); }
    // The last running sum; 0 before the sums are built or when the list is empty.
    float TotalProbability() const;

    // The first entry whose running sum exceeds value. A value outside 0..TotalProbability(), or a lookup
    // before the sums exist, rebuilds them and picks nothing; so does value == TotalProbability().
    bool FindIndex(float value, int32_t& index);
    void CalculateAccumulateProbabilities();

private:
    std::vector<float> m_accumulatedProbability;  // not saved
};

}  // namespace Game::Scripts::Levels
