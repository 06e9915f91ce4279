/*
 * Turns a list of weights into a weighted pick: running sums are kept beside the entries, and a
 * value between 0 and their total is binary-searched for its entry. Changing the entries leaves
 * the sums as they were until they are rebuilt.
 */
#include "game/levels/powerups/ProbabilityObjectList.h"

#include "engine/core/Assert.h"

namespace Game::Scripts::Levels {

const ProbabilityObjectEntry& ProbabilityObjectList::operator[](int32_t index) const {
    ENGINE_ASSERT(index >= 0 && index < Count(), "a probability entry is read outside the list");
    return m_entries.at(static_cast<size_t>(index));
}

float ProbabilityObjectList::TotalProbability() const {
    return m_accumulatedProbability.empty() ? 0.0f : m_accumulatedProbability.back();
}

void ProbabilityObjectList::CalculateAccumulateProbabilities() {
    m_accumulatedProbability.assign(m_entries.size(), 0.0f);
    float sum = 0.0f;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        sum += m_entries[i].Probability;
        m_accumulatedProbability[i] = sum;
    }
}

bool ProbabilityObjectList::FindIndex(float value, int32_t& index) {
    index = -1;
    if (m_accumulatedProbability.empty() || value < 0.0f || value > TotalProbability()) {
        CalculateAccumulateProbabilities();
        return false;
    }
    int32_t lo = 0;
    int32_t hi = static_cast<int32_t>(m_accumulatedProbability.size()) - 1;
    // With weights 1, 2 and 1 the sums are 1, 3 and 4. Value 2.5 is below 3, then not below 1, so
    // lo ends at 1. An entry of weight 0 is never picked.
    while (true) {
        int32_t mid = (lo + hi) / 2;
        if (value < m_accumulatedProbability[static_cast<size_t>(mid)]) {
            if (lo >= mid) break;
            hi = mid - 1;
        } else {
            lo = mid + 1;
            if (mid >= hi) break;
        }
    }
    if (lo >= Count()) return false;
    index = lo;
    return true;
}

}  // namespace Game::Scripts::Levels
