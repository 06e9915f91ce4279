/*
 * Checks a list that hands out its elements in shuffled order and remembers the element count at
 * its last shuffle. Get moves a position through the list and wraps at the end, so one order
 * repeats until the count has moved far enough or ForceShuffle was called. The tests read that
 * count from last_shuffled and the position from Index().
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "tavro/core/utility/RandomList.h"

using Tavro::Utility::RandomList;

namespace {

class RandomListTest : public ::testing::Test {
protected:
    // The shuffles draw on the global generator, so a fixed seed gives the same orders on each
    // run.
    void SetUp() override { Engine::Random::Global().InitState(1234); }

    static std::vector<std::string> Take(RandomList<std::string>& list, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(list.Get());
        return out;
    }
};

TEST_F(RandomListTest, HandsOutEveryElementOncePerCycleInARepeatingOrder) {
    RandomList<std::string> list(std::vector<std::string>{"a", "b", "c"});
    // A new list starts at -3, the value ForceShuffle also restores. With three elements the first
    // Get sees a difference of 3 - (-3) = 6 and shuffles.
    EXPECT_EQ(list.last_shuffled, -3);
    auto first = Take(list, 3);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.last_shuffled, 3);
    EXPECT_EQ(Take(list, 3), first);
    // A cycle starts at position 1 and ends at position 0.
    EXPECT_EQ(first[0], list[1]);
    EXPECT_EQ(first[2], list[0]);
    EXPECT_EQ(list.Index(), 0);
}

TEST_F(RandomListTest, ReshufflesOnlyWhenTheCountMovedByTwoOrMore) {
    struct Case {
        const char* name;
        int added;
        bool reshuffles;
    };
    for (Case c : {Case{"one more", 1, false}, Case{"two more", 2, true}}) {
        RandomList<std::string> list(std::vector<std::string>{"a", "b", "c"});
        Take(list, 2);
        for (int i = 0; i < c.added; ++i) list.push_back("n" + std::to_string(i));
        const std::vector<std::string> before(list.begin(), list.end());
        // Two calls leave the position at 2. With one element added the size is 4, one away from
        // 3, so the order stays and position 3 holds n0. With two added the size is 5, two away,
        // so the list is shuffled and restarts at position 1.
        const std::string got = list.Get();
        if (c.reshuffles) {
            EXPECT_EQ(list.last_shuffled, 5) << c.name;
            EXPECT_EQ(list.Index(), 1) << c.name;
        } else {
            // No shuffle: the cycle goes on to the added element.
            EXPECT_EQ(list.last_shuffled, 3) << c.name;
            EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), before) << c.name;
            EXPECT_EQ(got, "n0") << c.name;
        }
    }
}

TEST_F(RandomListTest, ForceShuffleReshufflesOnTheNextGet) {
    RandomList<std::string> list(std::vector<std::string>{"a", "b", "c", "d"});
    Take(list, 2);
    list.ForceShuffle();
    EXPECT_EQ(list.last_shuffled, -3);
    list.Get();
    EXPECT_EQ(list.last_shuffled, 4);
    EXPECT_EQ(list.Index(), 1);
}

TEST_F(RandomListTest, EdgeSizes) {
    RandomList<std::string> empty(4);
    EXPECT_EQ(empty.Get(), "");
    EXPECT_GE(empty.capacity(), 4u);

    RandomList<std::string> one(std::vector<std::string>{"x"});
    EXPECT_EQ(Take(one, 3), (std::vector<std::string>{"x", "x", "x"}));

    // Shrinking by one keeps the order; the position wraps into the smaller list.
    RandomList<int> shrinking(std::vector<int>{1, 2, 3});
    shrinking.Get();
    shrinking.Get();
    // The position is 2 and the size becomes 2, so the next position is (2 + 1) % 2 = 1.
    shrinking.pop_back();
    EXPECT_EQ(shrinking.Get(), shrinking[1]);
}

}  // namespace
