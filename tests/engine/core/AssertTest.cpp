/*
 * Checks that a failed assertion ends the process with its expression and reason in the message.
 */
#include "engine/core/Assert.h"

#include <gtest/gtest.h>

namespace {

TEST(AssertTest, ActiveInTheTestBuildAndNamesTheReason) {
#if ENGINE_ASSERTS_ENABLED
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ENGINE_ASSERT(1 + 1 == 3, "arithmetic holds"), "assertion failed: 1 \\+ 1 == 3 \\(arithmetic holds\\)");
#else
    GTEST_SKIP() << "assertions are compiled out in this build";
#endif
}

TEST(AssertTest, AHoldingConditionPassesWithoutSideEffects) {
    int calls = 0;
    auto check = [&] { return ++calls > 0; };
    ENGINE_ASSERT(check(), "counts");
    // With assertions compiled out the condition is not evaluated, so calls stays 0.
    EXPECT_EQ(calls, ENGINE_ASSERTS_ENABLED ? 1 : 0);
}

}  // namespace
