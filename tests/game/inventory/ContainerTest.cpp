/*
 * Checks the item container, which keeps a list for order and a set for membership. Items are
 * compared by object, not by id, so two items may share an id. Removal fills the gap with the last
 * item, which changes the order. Lookups by id walk the list lazily, so several tests change the
 * container in the middle of a pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/inventory/Container.h"

using Game::Scripts::Inventory::Container;
using Game::Scripts::Inventory::Item;

namespace {

std::shared_ptr<Item> MakeItem(const char* id) { return std::make_shared<Item>(id); }

// Raw pointers are compared because ids can't tell two items with the same id apart.
std::vector<Item*> Order(const Container& container) {
    std::vector<Item*> out;
    for (const auto& item : container.ToArray()) out.push_back(item.get());
    return out;
}

TEST(ContainerTest, ItemsAreToldApartByIdentity) {
    Container container;
    auto first = MakeItem("brakes");
    auto second = MakeItem("brakes");
    EXPECT_TRUE(container.Add(first));
    // Adding the same object again is refused, while another object with an equal id is accepted.
    // Null is refused too and does not count.
    EXPECT_FALSE(container.Add(first));
    EXPECT_TRUE(container.Add(second));
    EXPECT_FALSE(container.Add(nullptr));
    EXPECT_EQ(container.ItemCount(), 2);
    EXPECT_EQ(container.GetItemCountById("brakes"), 2);
    // Of several items with the id, the first in list order is returned. The match is on the whole
    // id, so "brake" finds nothing.
    EXPECT_EQ(container.GetItemById("brakes"), first);
    EXPECT_EQ(container.GetItemById("brake"), nullptr);
    EXPECT_TRUE(container.Contains(second));
    EXPECT_FALSE(container.Contains(MakeItem("brakes")));
    EXPECT_FALSE(container.Remove(MakeItem("brakes")));
    EXPECT_EQ(container.ItemCount(), 2);
}

TEST(ContainerTest, RemovalMovesTheLastItemIntoTheFreedSlot) {
    auto first = MakeItem("a"), second = MakeItem("b"), third = MakeItem("c");
    Container container({first, second, third});
    EXPECT_TRUE(container.Remove(first));
    // [a, b, c] without a becomes [c, b]: c moves into slot 0 and b stays. An index kept from
    // before a removal may therefore mean another item afterwards.
    EXPECT_EQ(Order(container), (std::vector<Item*>{third.get(), second.get()}));
    EXPECT_FALSE(container.Contains(first));
    EXPECT_FALSE(container.Remove(first));
    EXPECT_EQ(container.GetItem(0), third);
    // Two items are left, so 2 is the first index past the end. It throws, as a negative index
    // does.
    EXPECT_THROW(container.GetItem(2), std::out_of_range);
    EXPECT_THROW(container.GetItem(-1), std::out_of_range);
}

TEST(ContainerTest, BuiltFromAnArraySkipsRepeatsAndNulls) {
    auto a = MakeItem("a"), b = MakeItem("b");
    Container container({a, nullptr, b, a});
    EXPECT_EQ(Order(container), (std::vector<Item*>{a.get(), b.get()}));
    // List and set agree: removing the item once leaves no trace of it.
    EXPECT_TRUE(container.Remove(a));
    EXPECT_EQ(Order(container), (std::vector<Item*>{b.get()}));
    EXPECT_FALSE(container.Contains(a));
}

TEST(ContainerTest, NilIdsAreAnIdOfTheirOwn) {
    Container container;
    // An item without an id and one with an empty id are different keys, and neither lookup may
    // find the other.
    auto unnamed = std::make_shared<Item>(std::nullopt);
    auto empty = MakeItem("");
    container.Add(unnamed);
    container.Add(empty);
    EXPECT_EQ(container.GetItemById(std::nullopt), unnamed);
    EXPECT_EQ(container.GetItemById(""), empty);
    EXPECT_EQ(container.GetItemCountById(std::nullopt), 1);
}

TEST(ContainerTest, ItemsByIdIsLazyAndEachPassStartsAfresh) {
    auto a1 = MakeItem("a"), b = MakeItem("b"), a2 = MakeItem("a");
    Container container({a1, b, a2});
    // Nothing is searched yet. The result looks at the container whenever it is iterated, so it
    // can be reused after changes.
    auto items = container.GetItemsById("a");

    std::vector<Item*> seen;
    for (const auto& item : items) {
        seen.push_back(item.get());
        // Items added during a pass lie beyond the count taken when it began.
        if (seen.size() == 1) container.Add(MakeItem("a"));
    }
    EXPECT_EQ(seen, (std::vector<Item*>{a1.get(), a2.get()}));

    // A new pass sees the container as it is now, in list order.
    container.Remove(a1);  // the added "a" moves into slot 0
    seen.clear();
    for (const auto& item : items) seen.push_back(item.get());
    // The list is now [added, b, a2], so the pass gives the added item first and a2 second.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], a2.get());
    EXPECT_NE(seen[0], a1.get());
}

TEST(ContainerTest, RemovingDuringAPassEndsItWithinTheList) {
    auto a1 = MakeItem("a"), a2 = MakeItem("a"), a3 = MakeItem("a");
    Container container({a1, a2, a3});
    std::vector<Item*> seen;
    for (const auto& item : container.GetItemsById("a")) {
        seen.push_back(item.get());
        // Each removal shortens the list below the count of 3 taken at the start. After a1 only
        // one slot is left, so the pass must also check the current length or it would read past
        // the end.
        container.Remove(a2);
        container.Remove(a3);
    }
    EXPECT_EQ(seen, (std::vector<Item*>{a1.get()}));
}

TEST(ContainerTest, DisposeEmptiesTheContainer) {
    auto a = MakeItem("a");
    Container container({a, MakeItem("b")});
    container.Dispose();
    EXPECT_EQ(container.ItemCount(), 0);
    EXPECT_FALSE(container.Contains(a));
    // Disposing also clears the set, otherwise the same item would be refused as a repeat.
    EXPECT_TRUE(container.Add(a));
    EXPECT_EQ(container.ItemCount(), 1);
}

}  // namespace
