/*
 * Checks QuickSort in its forms: whole array or index range, natural order or a comparer. Beyond
 * the sorted result, the tests pin down how often the comparer is called and which ranges are
 * refused. A change of pivot or partitioning can therefore fail here even when the output is still
 * sorted.
 */
#include "quilo/utils/ArrayUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <span>
#include <string>
#include <vector>

namespace {

using Quilo::Shared::ArrayUtils;

TEST(ArrayUtils, SortsAscendingWithEqualElementsKept) {
    struct Case {
        std::vector<int32_t> input;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{3, 1, 2}, {1, 2, 3}},
        {{2, 2, 1}, {1, 2, 2}},
        {{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},
        {{1, 1, 1}, {1, 1, 1}},
        {{0, -7, 7, -7, 3, 9, 9, 0}, {-7, -7, 0, 0, 3, 7, 9, 9}},
    };
    for (const auto& c : cases) {
        auto natural = c.input;
        ArrayUtils::QuickSort(natural);
        EXPECT_EQ(natural, c.expected);
        auto compared = c.input;
        // Subtraction works as a comparer for small values like these; with operands far apart a -
        // b could overflow.
        ArrayUtils::QuickSort(compared, [](int32_t a, int32_t b) { return a - b; });
        EXPECT_EQ(compared, c.expected);
    }
}

TEST(ArrayUtils, ShortArraysAreLeftAloneWithoutComparing) {
    int32_t calls = 0;
    auto counting = [&calls](int32_t a, int32_t b) {
        ++calls;
        return a - b;
    };
    std::vector<int32_t> empty;
    std::vector<int32_t> one{4};
    ArrayUtils::QuickSort(empty, counting);
    ArrayUtils::QuickSort(one, counting);
    // A default span has a null data pointer as well as a length of 0.
    ArrayUtils::QuickSort(std::span<int32_t>(), counting);
    ArrayUtils::QuickSort(one);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(one, (std::vector<int32_t>{4}));
}

struct Hit {
    float distance;
    std::string name;
};

TEST(ArrayUtils, ComparerRangeFormSortsOnlyTheRange) {
    std::vector<Hit> hits{{5, "far"}, {0, "near"}, {3, "mid"}, {-1, "unused"}};
    auto byDistance = [](const Hit& a, const Hit& b) { return a.distance < b.distance ? -1 : (a.distance > b.distance ? 1 : 0); };
    // Both bounds are inclusive: 0 to 2 sorts three elements. The -1 at index 3 would come first
    // in a full sort, so its staying last shows that it was not touched.
    ArrayUtils::QuickSort(hits, 0, 2, byDistance);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.name);
    EXPECT_EQ(names, (std::vector<std::string>{"near", "mid", "far", "unused"}));
}

TEST(ArrayUtils, ComparisonCountFollowsLastElementPivot) {
    struct Case {
        int32_t length;
        int32_t comparisons;
    };
    // A sorted range puts every pivot at its end: n(n - 1) / 2 comparisons.
    for (Case c : {Case{2, 1}, Case{3, 3}, Case{50, 1225}, Case{2000, 1999000}}) {
        std::vector<int32_t> sorted(static_cast<size_t>(c.length));
        std::iota(sorted.begin(), sorted.end(), 0);
        int32_t calls = 0;
        ArrayUtils::QuickSort(sorted, [&calls](int32_t a, int32_t b) {
            ++calls;
            return a < b ? -1 : (a > b ? 1 : 0);
        });
        // For 50 elements each pass leaves a range one shorter: 49 + 48 + ... + 1 = 1225 calls.
        EXPECT_EQ(calls, c.comparisons) << c.length;
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    }
}

TEST(ArrayUtils, OnlyTheSignOfTheComparisonCounts) {
    std::vector<int32_t> values{9, -3, 4, 4, 0};
    ArrayUtils::QuickSort(values, [](int32_t a, int32_t b) { return a < b ? -1000 : (a > b ? 55 : 0); });
    EXPECT_EQ(values, (std::vector<int32_t>{-3, 0, 4, 4, 9}));
    // The comparer may return an ordering object instead of an int, and the swapped operands give
    // descending order.
    ArrayUtils::QuickSort(values, [](int32_t a, int32_t b) { return b <=> a; });
    EXPECT_EQ(values, (std::vector<int32_t>{9, 4, 4, 0, -3}));
}

TEST(ArrayUtils, RangeOutsideTheArrayThrowsAndChangesNothing) {
    std::vector<int32_t> values{3, 2, 1};
    // The last valid index is 2, so an upper bound of 3 is already outside. The bounds must be
    // checked before the first swap for the array to stay as it was.
    EXPECT_THROW(ArrayUtils::QuickSort(values, 0, 3), std::out_of_range);
    EXPECT_THROW(ArrayUtils::QuickSort(values, -1, 2), std::out_of_range);
    EXPECT_EQ(values, (std::vector<int32_t>{3, 2, 1}));
    ArrayUtils::QuickSort(values, 2, 1);  // an empty range is left alone
    // Sorts the last two elements alone, so {3, 2, 1} becomes {3, 1, 2}.
    ArrayUtils::QuickSort(values, 1, 2);
    EXPECT_EQ(values, (std::vector<int32_t>{3, 1, 2}));
}

}  // namespace
