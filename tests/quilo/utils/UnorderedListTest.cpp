/*
 * Pins down a list that gives up element order for cheap removal and insertion: the last element
 * fills a freed slot, and a displaced element goes to the end. The tests compare the counted
 * elements in storage order, and follow capacity and the storage pointer to see when the storage
 * is replaced. Many expected values depend on the growth rule, which doubles a full list and
 * starts from two when there is no storage. The last tests change a list while it is being walked.
 */
#include "quilo/utils/UnorderedList.h"

#include <gtest/gtest.h>

#include <array>
#include <forward_list>
#include <string>
#include <vector>

namespace {

using Quilo::UnorderedList;

// Fills a default list one Add at a time, so its capacity starts at 4: three items leave one free
// slot, and four leave none.
UnorderedList<std::string> Of(std::vector<std::string> items) {
    UnorderedList<std::string> list;
    for (auto& s : items) list.Add(s);
    return list;
}

std::vector<std::string> Slots(const UnorderedList<std::string>& list) { return list.ToArray(); }

TEST(UnorderedList, CapacityGrowsFromFourByDoublingAndFromZeroToTwo) {
    UnorderedList<int32_t> list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 4);
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < 9; ++i) {
        list.Add(i);
        seen.push_back(list.Capacity());
    }
    // The fifth Add finds four slots full and doubles them to 8; the ninth doubles 8 to 16.
    EXPECT_EQ(seen, (std::vector<int32_t>{4, 4, 4, 4, 8, 8, 8, 8, 16}));

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    seen.clear();
    // Clear gave up the storage, and doubling 0 would stay at 0, so the first Add makes two slots.
    for (int32_t i = 0; i < 5; ++i) {
        list.Add(i);
        seen.push_back(list.Capacity());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 2, 4, 4, 8}));
    EXPECT_EQ(list.ToArray(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST(UnorderedList, CapacityConstructorClampsNegativeToZero) {
    struct Case {
        int32_t capacity;
        int32_t expected;
    };
    // The lowest int32_t is written as a subtraction because 2147483648 without its sign does not
    // fit the type.
    for (Case c : {Case{0, 0}, Case{3, 3}, Case{-1, 0}, Case{-2147483647 - 1, 0}}) {
        UnorderedList<int32_t> list(c.capacity);
        EXPECT_EQ(list.Capacity(), c.expected) << c.capacity;
        list.Add(7);
        list.Add(8);
        EXPECT_EQ(list.ToArray(), (std::vector<int32_t>{7, 8})) << c.capacity;
    }
}

TEST(UnorderedList, CollectionConstructorTakesExactCapacityAndOrder) {
    // A forward_list has no size(), so its length can only be found by walking it.
    std::forward_list<int32_t> three{5, 6, 7};
    UnorderedList<int32_t> list(three);
    EXPECT_EQ(list.Capacity(), 3);
    EXPECT_EQ(list.ToArray(), (std::vector<int32_t>{5, 6, 7}));
    // The exact capacity leaves no free slot, so this Add already doubles 3 to 6.
    list.Add(8);
    EXPECT_EQ(list.Capacity(), 6);

    UnorderedList<int32_t> empty(std::vector<int32_t>{});
    EXPECT_EQ(empty.Capacity(), 0);
    empty.Add(1);
    EXPECT_EQ(empty.Capacity(), 2);
}

TEST(UnorderedList, RemovalMovesTheLastElementIntoTheFreedSlot) {
    struct Case {
        const char* name;
        std::string remove;
        bool removed;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"middle", "b", true, {"a", "d", "c"}},
        {"last", "d", true, {"a", "b", "c"}},
        {"first", "a", true, {"d", "b", "c"}},
        {"absent", "z", false, {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases) {
        auto list = Of({"a", "b", "c", "d"});
        EXPECT_EQ(list.Remove(c.remove), c.removed) << c.name;
        EXPECT_EQ(Slots(list), c.expected) << c.name;
    }

    auto list = Of({"a", "b", "c", "d"});
    // The last element, "d", takes slot 1, and "c" keeps its place.
    list.RemoveAt(1);
    EXPECT_EQ(Slots(list), (std::vector<std::string>{"a", "d", "c"}));
    list.Remove("x");
    list.Add("b");
    list.Add("b");
    // The list is now a, d, c, b, b. The search finds the first "b" at 3; removing it moves the
    // other "b" into that slot, so one remains.
    EXPECT_EQ(list.IndexOf("b"), 3);
    EXPECT_TRUE(list.Remove("b"));
    EXPECT_EQ(Slots(list), (std::vector<std::string>{"a", "d", "c", "b"}));
}

TEST(UnorderedList, RemovalClearsTheVacatedSlot) {
    auto list = Of({"a", "b", "c"});
    list.RemoveAt(0);
    list.SetCapacity(list.Capacity() + 1);  // copies every storage slot, counted or not
    // "c" moved from slot 2 to slot 0. Without the reset its old copy would still be here, keeping
    // hold of whatever a removed element owns.
    EXPECT_EQ(list.Data()[2], "");
}

TEST(UnorderedList, SearchesScanTheCountedElementsFromTheStart) {
    auto list = Of({"a", "b", "a"});
    EXPECT_TRUE(list.Contains("a"));
    EXPECT_EQ(list.IndexOf("a"), 0);
    EXPECT_EQ(list.IndexOf("b"), 1);
    EXPECT_EQ(list.IndexOf("c"), -1);
    EXPECT_FALSE(list.Contains(""));  // free slots hold the default value but are not counted
}

TEST(UnorderedList, InsertMovesTheDisplacedElementToTheEnd) {
    auto list = Of({"a", "b", "c"});
    // "x" takes slot 1 and "b", which was there, goes to the end; "c" does not shift.
    list.Insert(1, "x");
    EXPECT_EQ(Slots(list), (std::vector<std::string>{"a", "x", "c", "b"}));
    // The list is full with four elements, so this insertion also grows the storage to 8.
    list.Insert(0, "y");
    EXPECT_EQ(Slots(list), (std::vector<std::string>{"y", "x", "c", "b", "a"}));
    EXPECT_EQ(list.Capacity(), 8);
}

TEST(UnorderedList, IndicesOutsideTheElementsThrowAndChangeNothing) {
    auto list = Of({"a", "b", "c"});
    const auto before = Slots(list);
    const int32_t capacity = list.Capacity();
    // The bound is the count and not the capacity: index 3 is a free slot within the four
    // allocated, yet it is refused. Insert refuses it too, so appending is left to Add.
    for (int32_t index : {-1, 3, 4, 100, -2147483647 - 1}) {
        EXPECT_THROW(list.RemoveAt(index), std::out_of_range) << index;
        EXPECT_THROW(list[index] = "z", std::out_of_range) << index;
        EXPECT_THROW((void)std::as_const(list)[index], std::out_of_range) << index;
        EXPECT_THROW(list.Insert(index, "z"), std::out_of_range) << index;
        EXPECT_EQ(Slots(list), before) << index;
        EXPECT_EQ(list.Capacity(), capacity) << index;
    }
    try {
        list.RemoveAt(3);
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("index"), std::string::npos);
    }
    list[2] = "z";
    EXPECT_EQ(list[2], "z");
}

TEST(UnorderedList, SettingCapacityCopiesOrTruncates) {
    auto list = Of({"a", "b", "c"});
    const std::string* storage = list.Data();
    list.SetCapacity(4);
    EXPECT_EQ(list.Data(), storage);  // same value: nothing happens

    // A capacity below the count cuts the list: "c" is dropped and the count falls to 2.
    list.SetCapacity(2);
    EXPECT_EQ(list.Capacity(), 2);
    EXPECT_EQ(Slots(list), (std::vector<std::string>{"a", "b"}));
    // The storage was replaced, so a pointer taken from Data() earlier must not be used after a
    // change of capacity.
    EXPECT_NE(list.Data(), storage);

    list.SetCapacity(5);
    EXPECT_EQ(Slots(list), (std::vector<std::string>{"a", "b"}));
    list.Add("c");
    EXPECT_EQ(list.Capacity(), 5);

    // The refusal comes before any change, so elements and capacity stay as they were.
    EXPECT_THROW(list.SetCapacity(-1), std::out_of_range);
    EXPECT_EQ(Slots(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.Capacity(), 5);

    // Zero capacity empties the list but leaves it usable: the next Add starts again with two
    // slots.
    list.SetCapacity(0);
    EXPECT_EQ(list.Count(), 0);
    list.Add("d");
    EXPECT_EQ(list.Capacity(), 2);
}

TEST(UnorderedList, ClearWithoutRescaleKeepsStorageAndResetsSlots) {
    auto list = Of({"a", "b"});
    const std::string* storage = list.Data();
    list.ClearWithoutRescale();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 4);
    EXPECT_EQ(list.Data(), storage);
    // The old pointer may still be read because the storage was kept. The slots are reset to the
    // default value, so cleared elements hold nothing on.
    EXPECT_EQ(storage[0], "");
    EXPECT_EQ(storage[1], "");
}

TEST(UnorderedList, EntriesStringAndCopies) {
    struct Case {
        std::vector<int32_t> items;
        const char* expected;
    };
    for (const Case& c : {Case{{}, "[]"}, Case{{7}, "[7]"}, Case{{1, 2, 3}, "[1, 2, 3]"}, Case{{-4, 0}, "[-4, 0]"}}) {
        UnorderedList<int32_t> list(c.items);
        EXPECT_EQ(list.ToEntriesString(), c.expected);
    }
    UnorderedList<float> floats(std::vector<float>{0.5f, 1.0f});
    EXPECT_EQ(floats.ToEntriesString(), "[0.5, 1]");

    UnorderedList<int32_t> list(std::vector<int32_t>{1, 2, 3});
    std::array<int32_t, 5> target{9, 9, 9, 9, 9};
    list.CopyTo(target, 1);
    EXPECT_EQ(target, (std::array<int32_t, 5>{9, 1, 2, 3, 9}));
    // Three elements from index 3 would need six places in an array of five, and 6 is past its
    // end. A negative index raises a different exception, and none of the three calls writes
    // anything.
    EXPECT_THROW(list.CopyTo(target, 3), std::invalid_argument);
    EXPECT_THROW(list.CopyTo(target, 6), std::invalid_argument);
    EXPECT_THROW(list.CopyTo(target, -1), std::out_of_range);
    EXPECT_EQ(target, (std::array<int32_t, 5>{9, 1, 2, 3, 9}));

    UnorderedList<int32_t> copy = list;
    // The copy has its own storage, so growing it leaves the source alone.
    copy.Add(4);
    EXPECT_EQ(list.ToArray(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(copy.ToArray(), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST(UnorderedList, AddingAnElementOfTheListWhileItGrows) {
    auto list = Of({"first", "b", "c", "d"});
    // The argument refers into the storage that this Add replaces, since four elements fill all
    // four slots. The value has to be secured before the old storage is released.
    list.Add(list[0]);
    EXPECT_EQ(Slots(list), (std::vector<std::string>{"first", "b", "c", "d", "first"}));
}

TEST(UnorderedList, WalkReadsTheLiveCountWithoutChangeCheck) {
    {
        // Removing the current element skips the one moved into its slot.
        auto list = Of({"a", "b", "c"});
        std::vector<std::string> visited;
        for (const std::string& s : list) {
            visited.push_back(s);
            if (s == "a") list.Remove(s);
        }
        // "c" is in slot 0 by the time the walk steps on to slot 1, and the count is down to 2, so
        // the walk ends after "b".
        EXPECT_EQ(visited, (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(Slots(list), (std::vector<std::string>{"c", "b"}));
    }
    {
        // Elements appended during the walk are visited, also across a growth.
        auto list = Of({"a", "b", "c", "d"});
        std::vector<std::string> visited;
        for (const std::string& s : list) {
            visited.push_back(s);
            // This is the fifth element for four slots, so the storage changes in mid-walk; an
            // iterator holding a pointer into the old storage would be left dangling.
            if (s == "b") list.Add("e");
        }
        EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    }
    {
        // Removing an element before the current position misses the former last element.
        auto list = Of({"a", "b", "c", "d"});
        std::vector<std::string> visited;
        for (const std::string& s : list) {
            visited.push_back(s);
            // The walk stands at index 2 when "d" moves to slot 0 and the count drops to 3, so the
            // next step reaches the end.
            if (s == "c") list.Remove("a");
        }
        EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c"}));
    }
    {
        auto list = Of({});
        int32_t steps = 0;
        for ([[maybe_unused]] const std::string& s : list) ++steps;
        EXPECT_EQ(steps, 0);
    }
}

}  // namespace

namespace {

TEST(UnorderedList, AnIteratorNeverReadsPastTheElements) {
    auto list = Of({"a", "b"});
    auto it = list.begin();
    ++it;
    list.Clear();
    // The iterator stands at 1 while the count is now 0. Being at the end must therefore mean at
    // or past the count, or a walk would run on after the list shrinks.
    EXPECT_TRUE(it == list.end());
    // An iterator that belongs to no list also counts as being at its end.
    EXPECT_TRUE(UnorderedList<std::string>::Iterator() == list.end());
#if ENGINE_ASSERTS_ENABLED
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)*it, "an iterator is read before its end");
#else
    // Without asserts the read gives a default value instead of reaching into the released
    // storage.
    EXPECT_EQ(*it, "");
#endif
}

}  // namespace
