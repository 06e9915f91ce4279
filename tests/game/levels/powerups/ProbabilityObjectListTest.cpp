/*
 * Checks the weighted choice of an entry: weights are summed into a running table, and a value
 * picks the first entry whose sum is greater than it. The table has to be built before a lookup
 * can succeed, either by an explicit call or by a first lookup that fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/levels/powerups/ProbabilityObjectList.h"

using Game::Scripts::Levels::ProbabilityObjectEntry;
using Game::Scripts::Levels::ProbabilityObjectList;

namespace {

// The entries carry no template, since a lookup reads only weights.
std::unique_ptr<ProbabilityObjectList> Weights(const std::vector<float>& weights) {
    auto list = std::make_unique<ProbabilityObjectList>();
    for (float w : weights) list->m_entries.push_back(ProbabilityObjectEntry{nullptr, w});
    return list;
}

TEST(ProbabilityObjectListTest, TheFirstLookupOnlyBuildsTheTable) {
    auto list = Weights({1, 2, 3});
    int32_t index = 7;
    EXPECT_FLOAT_EQ(list->TotalProbability(), 0.0f);
    EXPECT_FALSE(list->FindIndex(0.5f, index));
    EXPECT_EQ(index, -1);
    EXPECT_FLOAT_EQ(list->TotalProbability(), 6.0f);
    EXPECT_TRUE(list->FindIndex(0.5f, index));
    EXPECT_EQ(index, 0);
}

TEST(ProbabilityObjectListTest, ValuesPickTheFirstEntryWhoseRunningSumExceedsThem) {
    struct Case {
        float value;
        int32_t index;
    };
    // The running sums are 1, 3 and 6. A value of 2.9 is not below 1 but is below 3, so it picks
    // index 1, while 6.0 is below none of them.
    const Case cases[] = {{0.0f, 0}, {0.5f, 0}, {1.0f, 1}, {2.9f, 1}, {3.0f, 2}, {5.9f, 2}, {6.0f, -1}, {6.5f, -1},
                          {-0.1f, -1}};
    auto list = Weights({1, 2, 3});
    list->CalculateAccumulateProbabilities();
    for (const auto& c : cases) {
        int32_t index = 7;
        EXPECT_EQ(list->FindIndex(c.value, index), c.index >= 0) << c.value;
        EXPECT_EQ(index, c.index) << c.value;
    }
}

TEST(ProbabilityObjectListTest, AZeroWeightIsNeverPicked) {
    for (auto weights : {std::vector<float>{0, 1, 2}, std::vector<float>{1, 0, 2}, std::vector<float>{1, 2, 0}}) {
        auto list = Weights(weights);
        list->CalculateAccumulateProbabilities();
        // Steps of 0.125 are exact, so the loop hits each boundary. With weights 1, 0, 2 the sums
        // are 1, 1, 3, and the value 1 goes to index 2.
        for (float v = 0.0f; v <= 3.0f; v += 0.125f) {
            int32_t index = -1;
            if (list->FindIndex(v, index)) {
                EXPECT_NE(weights[static_cast<size_t>(index)], 0.0f) << v;
            }
        }
    }
}

TEST(ProbabilityObjectListTest, AnEmptyListPicksNothing) {
    ProbabilityObjectList list;
    int32_t index = 7;
    EXPECT_FALSE(list.FindIndex(0.0f, index));
    // Asked twice because a first lookup fails for any list; the second shows that emptiness alone
    // is enough.
    EXPECT_FALSE(list.FindIndex(0.0f, index));
    EXPECT_EQ(index, -1);
}

}  // namespace
