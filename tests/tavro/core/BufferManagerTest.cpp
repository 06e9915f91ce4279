/*
 * Exercises a static key-value store whose keys and values may be of different types. Its contents
 * outlive a test, so the keys carry a bm. prefix and each test removes what it stored.
 */
#include <gtest/gtest.h>

#include <string>

#include "tavro/core/BufferManager.h"

using Tavro::BufferManager;

namespace {

TEST(BufferManagerTest, StoresReplacesAndRemovesValuesByKey) {
    BufferManager::SetVar("bm.level", 3);
    // The default of -1 differs from the stored values, so a missing entry can't pass for a found
    // one.
    EXPECT_EQ(BufferManager::GetVar<int>("bm.level", -1), 3);
    BufferManager::SetVar("bm.level", 4);
    EXPECT_EQ(BufferManager::GetVar<int>("bm.level"), 4);
    BufferManager::RemoveVar("bm.level");
    EXPECT_EQ(BufferManager::GetVar<int>("bm.level", -1), -1);
    BufferManager::RemoveVar("bm.level");  // absent: nothing happens
    BufferManager::SetVar("bm.level", 5);  // a new table after the last removal
    EXPECT_EQ(BufferManager::GetVar<int>("bm.level", -1), 5);
    BufferManager::RemoveVar("bm.level");
}

// Values aren't converted on reading: a mismatch gives the caller's default, or 0 for int without
// one. The literal stored here is read back as std::string.
TEST(BufferManagerTest, AValueOfAnotherTypeAnswersTheDefault) {
    BufferManager::SetVar("bm.name", "rider");
    EXPECT_EQ(BufferManager::GetVar<int>("bm.name", 7), 7);
    EXPECT_EQ(BufferManager::GetVar<int>("bm.name"), 0);
    EXPECT_EQ(BufferManager::GetVar<std::string>("bm.name"), "rider");
    BufferManager::SetVar("bm.ratio", 0.5);
    EXPECT_EQ(BufferManager::GetVar<float>("bm.ratio", 1.0f), 1.0f);  // a double is no float
    EXPECT_EQ(BufferManager::GetVar<double>("bm.ratio"), 0.5);
    BufferManager::RemoveVar("bm.name");
    BufferManager::RemoveVar("bm.ratio");
}

// The int 42, the int64_t 42 and the text "42" are three different keys. Storing 3 under the
// second leaves 2 under the first, and the text finds nothing.
TEST(BufferManagerTest, KeysCompareByValueAndType) {
    const std::string built = std::string("bm.") + "key";
    BufferManager::SetVar(built, 1);
    EXPECT_EQ(BufferManager::GetVar<int>("bm.key"), 1);  // a literal and a built text are the same key
    BufferManager::SetVar(42, 2);
    BufferManager::SetVar(int64_t{42}, 3);
    EXPECT_EQ(BufferManager::GetVar<int>(42), 2);
    EXPECT_EQ(BufferManager::GetVar<int>(int64_t{42}), 3);
    EXPECT_EQ(BufferManager::GetVar<int>(std::string("42"), -1), -1);
    BufferManager::RemoveVar(built);
    BufferManager::RemoveVar(42);
    BufferManager::RemoveVar(int64_t{42});
}

}  // namespace
