/*
 * Checks how a list of pointers treats repeated adds and removes.
 */
#include "engine/core/EnabledList.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::EnabledList;

TEST(EnabledList, KeepsEachItemOnceInTheOrderItWasAdded) {
    int a = 0, b = 0, c = 0;
    EnabledList<int> list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&a);  // already listed: keeps its place
    list.Add(&c);
    EXPECT_EQ(list.Items(), (std::vector<int*>{&a, &b, &c}));
    list.Remove(&b);
    list.Remove(&b);  // not listed: nothing
    // Once removed, an item joins at the end and does not regain its old place.
    list.Add(&b);
    EXPECT_EQ(list.Items(), (std::vector<int*>{&a, &c, &b}));
}
