/*
 * Checks that an override of the reported memory size replaces the machine's own positive figure,
 * and that the test reset brings that figure back.
 */
#include "engine/core/SystemInfo.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

using Engine::SystemInfo;
using SystemInfoTest = TestSupport::EngineTest;

TEST_F(SystemInfoTest, TheDeviceMemoryIsTheMachinesUntilSet) {
    const int32_t machine = SystemInfo::SystemMemorySize();
    EXPECT_GT(machine, 0);
    SystemInfo::SetSystemMemorySize(3072);
    EXPECT_EQ(SystemInfo::SystemMemorySize(), 3072);
    SystemInfo::ResetForTests();
    EXPECT_EQ(SystemInfo::SystemMemorySize(), machine);
}

}  // namespace
