/*
 * Checks a random choice by weight. CalcLookups turns weights into cumulative shares that end at
 * 1, a draw from the global generator becomes the needle, and a binary search finds the first
 * share not below it. RandomW starts from raw weights, PrecalculatedRandomW from ready lookups.
 * The tests check the search and the table alone first, then whole draws, which they predict with
 * a second generator of the same seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Random.h"
#include "tavro/core/utility/WeightedRandom.h"

using Tavro::Utility::WeightedRandom;

namespace Tavro::Utility {
// Passes a chosen needle straight to the search, so exact boundaries can be tested without waiting
// for a draw to hit them.
struct WeightedRandomTestPeer {
    static int32_t Search(float needle, const std::vector<float>& lookups) {
        return WeightedRandom::BinarySearch(needle, lookups);
    }
};
}  // namespace Tavro::Utility

namespace {

using Tavro::Utility::WeightedRandomTestPeer;

TEST(WeightedRandomTest, SearchAnswersTheFirstCumulativeWeightNotBelowTheNeedle) {
    struct Case {
        std::vector<float> lookups;
        float needle;
        int32_t expected;
    };
    const std::vector<float> quarter{0.25f, 0.5f, 1.0f};
    const std::vector<float> fifths{0.1f, 0.2f, 0.3f, 0.4f, 1.0f};
    // In quarter, 0.3 is above 0.25 but not above 0.5, so the answer is 1; a needle equal to a
    // share, such as 0.25, belongs to that share. A needle above the last share, such as 0.9
    // against 0.5, answers the last index.
    const Case cases[] = {
        {quarter, 0.3f, 1}, {quarter, 0.25f, 0}, {quarter, 0.0f, 0},  {quarter, 0.5f, 1},
        {quarter, 1.0f, 2}, {fifths, 0.35f, 3},  {fifths, 0.19f, 1},  {fifths, 0.25f, 2},
        {fifths, 0.05f, 0}, {fifths, 0.95f, 4},  {{0.5f}, 0.9f, 0},   {{0.3f, 0.6f, 0.99f}, 1.0f, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeightedRandomTestPeer::Search(c.needle, c.lookups), c.expected) << "needle " << c.needle;
}

TEST(WeightedRandomTest, CalcLookupsGivesCumulativeNormalisedWeights) {
    struct Case {
        std::vector<float> weights;
        std::vector<float> lookups;
    };
    // Weights 1, 1, 2 have the sum 4 and give 1/4, 2/4 and 4/4. A leading weight of 0 gives a
    // share of 0. A NaN makes the sum NaN, so both entries count as equal.
    const Case cases[] = {
        {{1, 1, 2}, {0.25f, 0.5f, 1.0f}},
        {{3}, {1.0f}},
        {{0, 2, 2}, {0.0f, 0.5f, 1.0f}},
        // No positive finite sum: equal weights.
        {{0, 0, 0, 0}, {0.25f, 0.5f, 0.75f, 1.0f}},
        {{1, std::numeric_limits<float>::quiet_NaN()}, {0.5f, 1.0f}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        auto lookups = WeightedRandom::CalcLookups(c.weights);
        ASSERT_EQ(lookups.size(), c.lookups.size());
        for (size_t i = 0; i < lookups.size(); ++i) EXPECT_FLOAT_EQ(lookups[i], c.lookups[i]) << i;
    }
}

// Draws land on the first cumulative weight that is not below them. Needles are steered through the generator:
// a draw of Value() is reproduced by seeding a twin generator the same way.
TEST(WeightedRandomTest, PicksTheFirstCumulativeWeightNotBelowTheDraw) {
    const std::vector<float> lookups{0.25f, 0.5f, 1.0f};
    std::vector<int> hits(3);
    Engine::Random::Global().InitState(77);
    Engine::Random twin(77);
    for (int i = 0; i < 2000; ++i) {
        // The twin stays in step because a pick uses exactly one draw. A second draw inside the
        // pick would shift the needles that follow.
        float needle = twin.Value();
        int expected = needle <= 0.25f ? 0 : needle <= 0.5f ? 1 : 2;
        int got = WeightedRandom::PrecalculatedRandomW(lookups);
        ASSERT_EQ(got, expected) << "needle " << needle;
        ++hits[static_cast<size_t>(got)];
    }
    // Roughly by weight.
    EXPECT_NEAR(hits[0], 500, 100);
    EXPECT_NEAR(hits[1], 500, 100);
    EXPECT_NEAR(hits[2], 1000, 100);
}

TEST(WeightedRandomTest, EveryAnswerIsAValidIndex) {
    Engine::Random::Global().InitState(5);
    // Lookups ending below 1 (rounding), all zero, and unordered: draws near 1 still land inside.
    const std::vector<std::vector<float>> tables{{0.3f, 0.6f, 0.9999f}, {0.0f, 0.0f}, {0.9f, 0.1f, 0.5f, 0.2f}};
    for (const auto& lookups : tables)
        for (int i = 0; i < 500; ++i) {
            int got = WeightedRandom::PrecalculatedRandomW(lookups);
            ASSERT_GE(got, 0);
            ASSERT_LT(got, static_cast<int>(lookups.size()));
        }
    for (int i = 0; i < 100; ++i) {
        int got = WeightedRandom::RandomW({0.0f, 0.0f, 0.0f});
        ASSERT_GE(got, 0);
        ASSERT_LT(got, 3);
    }
}

// Both generators start from seed 9. If an empty input had used a draw, the global one would be a
// step ahead of the twin at the end.
TEST(WeightedRandomTest, EmptyInputAnswersMinusOneWithoutDrawing) {
    Engine::Random::Global().InitState(9);
    EXPECT_EQ(WeightedRandom::PrecalculatedRandomW({}), -1);
    EXPECT_EQ(WeightedRandom::RandomW({}), -1);
    Engine::Random twin(9);
    EXPECT_EQ(Engine::Random::Global().Value(), twin.Value());
}

TEST(WeightedRandomTest, ASingleEntryAlwaysAnswersZero) {
    // A single weight is normalised to 4 / 4 = 1, so index 0 is the answer whatever is drawn.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(WeightedRandom::RandomW({4.0f}), 0);
}

}  // namespace
