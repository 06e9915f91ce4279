/*
 * Checks that a headless run keeps requested addresses in call order, and that a reset empties the
 * record without leaving headless mode.
 */
#include "engine/core/Browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Browser;

class BrowserTest : public ::testing::Test {
protected:
    // The record is reached through static calls and outlives a fixture, so it is cleared on both
    // sides.
    void SetUp() override { Browser::ResetForTests(); }
    void TearDown() override { Browser::ResetForTests(); }
};

TEST_F(BrowserTest, AHeadlessRunRecordsTheAddressesInsteadOfOpeningThem) {
    ASSERT_TRUE(Browser::IsHeadless());
    Browser::OpenURL("market://details?id=com.tavro.moto");
    Browser::OpenURL("https://www.tavro.example");
    EXPECT_EQ(Browser::Opened(),
              (std::vector<std::string>{"market://details?id=com.tavro.moto", "https://www.tavro.example"}));

    Browser::ResetForTests();
    EXPECT_TRUE(Browser::Opened().empty());
    EXPECT_TRUE(Browser::IsHeadless());
}

}  // namespace
