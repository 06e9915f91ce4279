/*
 * Turns a simulated device and counts how often the orientation monitor tells its handler. The
 * monitor compares orientations once per frame and reports only a change between landscape and
 * portrait. Whether a handler is accepted at all is decided when it is added, from the
 * autorotation directions allowed at that moment, so a test has to set those first. The handlers
 * are static and are reset around each test.
 */
#include "tavro/core/input/OrientationMonitor.h"

#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "tavro/core/services/ServicesFixture.h"

namespace {

using Engine::Platform;
using Engine::ScreenOrientation;
using Tavro::OrientationMonitor;

class OrientationMonitorTest : public TavroTests::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        OrientationMonitor::ResetForTests();
        Runner();
    }
    void TearDown() override {
        ServicesTest::TearDown();
        OrientationMonitor::ResetForTests();
    }
    // The device turns; the monitor looks in the next frame.
    int Turn(ScreenOrientation to) {
        // Returns the calls made by this one turn and not the running total, so the checks do not
        // depend on earlier turns.
        const int before = changes;
        Platform::SetOrientation(to);
        Runner().Step();
        return changes - before;
    }
    // A member and not a temporary, so that the handler that was added can also be removed.
    Engine::Action<> counter = [this] { ++changes; };
    int changes = 0;
};

// A handler is taken when at least one portrait and at least one landscape direction are allowed.
// Portrait with landscape left will do, while both landscape directions without any portrait will
// not, as the monitor would then have nothing to report.
TEST_F(OrientationMonitorTest, HandlersAreTakenOnlyWhenTheDeviceMayTurnBothWays) {
    struct Case {
        const char* name;
        bool portrait, upsideDown, left, right;
        bool taken;
    };
    const Case cases[] = {
        {"all four", true, true, true, true, true},
        {"landscape left and portrait", true, false, true, false, true},
        {"landscape right and upside down", false, true, false, true, true},
        {"locked to landscape", false, false, true, true, false},
        {"locked to portrait", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        // Drops the handler of the previous case. If it stayed, a locked case that follows an
        // accepted one would still count a change.
        OrientationMonitor::ResetForTests();
        // Starting from landscape makes the turn to portrait below a real change, so a count of 0
        // can only mean that the handler was refused.
        Platform::SetOrientation(ScreenOrientation::LandscapeLeft);
        Platform::SetAutorotationAllowed(ScreenOrientation::Portrait, c.portrait);
        Platform::SetAutorotationAllowed(ScreenOrientation::PortraitUpsideDown, c.upsideDown);
        Platform::SetAutorotationAllowed(ScreenOrientation::LandscapeLeft, c.left);
        Platform::SetAutorotationAllowed(ScreenOrientation::LandscapeRight, c.right);
        OrientationMonitor::OnOrientationChanged() += counter;
        EXPECT_EQ(Turn(ScreenOrientation::Portrait), c.taken ? 1 : 0) << c.name;
        Turn(ScreenOrientation::LandscapeLeft);
    }
}

// Four turns give 0, 1, 0 and 1 calls: left to right landscape and portrait to upside down stay
// within one kind, while the other two cross over.
TEST_F(OrientationMonitorTest, OnlyATurnBetweenLandscapeAndPortraitIsTold) {
    Platform::SetOrientation(ScreenOrientation::LandscapeLeft);
    OrientationMonitor::OnOrientationChanged() += counter;
    EXPECT_TRUE(OrientationMonitor::IsLandscape());
    EXPECT_EQ(Turn(ScreenOrientation::LandscapeRight), 0);
    EXPECT_EQ(Turn(ScreenOrientation::Portrait), 1);
    EXPECT_FALSE(OrientationMonitor::IsLandscape());
    EXPECT_EQ(Turn(ScreenOrientation::PortraitUpsideDown), 0);
    EXPECT_EQ(Turn(ScreenOrientation::LandscapeLeft), 1);

    OrientationMonitor::OnOrientationChanged() -= counter;
    ASSERT_NE(OrientationMonitor::Instance(), nullptr);
    // Removing the last handler disables the monitor but keeps its object, so a later turn is not
    // looked at.
    EXPECT_FALSE(OrientationMonitor::Instance()->Enabled());
    EXPECT_EQ(Turn(ScreenOrientation::Portrait), 0);
}

}  // namespace
