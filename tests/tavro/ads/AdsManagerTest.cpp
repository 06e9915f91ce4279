/*
 * Checks how showing and closing an interstitial reaches its listeners, in which order and in
 * which frame. The fixture turns the shown, closed and visibility events into one list of words,
 * so a single comparison covers both the order and the number of calls. The closed entry also
 * records the display flag as the handler saw it. Frames are advanced through the runner, which
 * separates what happens at once from what waits for the next frame.
 */
#include "tavro/ads/AdsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace {

using Engine::LogLevel;
using Tavro::AdPosition;
using Tavro::AdsManager;
using Tavro::ADS::Core::AdsInterop;
using Tavro::Utility::TavroDebug;
using Tavro::Utility::TavroDebugExtensions;

class AdsManagerTest : public TavroTests::SceneSwitchTest {
protected:
    // The base fixture resets the engine first, and ADS logging is switched on because the tests
    // read its lines.
    void SetUp() override {
        SceneSwitchTest::SetUp();
        Runner();
        TavroDebugExtensions::SetEnabled(TavroDebug::ADS, true);
        AdsInterop::OnFullscreenAdVisibilityChanged() += visibility;
        AdsManager::OnInterstitialShown() += Engine::Action<>([this] { events.push_back("shown"); });
        AdsManager::OnInterstitialClosed() += Engine::Action<>([this] {
            events.push_back(std::string("closed, flag ") + (AdsManager::IsDisplayedInterstitial() ? "on" : "off"));
        });
    }
    std::vector<std::string> events;
    Engine::Action<bool> visibility = [this](bool visible) { events.push_back(visible ? "visible" : "hidden"); };
};

// Nothing is raised inside the call itself. One frame later the closed and hidden events arrive,
// so code waiting for the close continues even without an ad; three more frames add nothing, which
// shows the close comes once.
TEST_F(AdsManagerTest, WithNoAdReadyTheCloseIsQueuedAndReleasesAWaiterAtTheNextDrain) {
    AdsManager::ShowInterstitial();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Log().Contains(LogLevel::Info, "Tavro ADS \u25BA Show Interstitial failed. Ad not ready."));
    Runner().RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"closed, flag off", "hidden"}));
    Runner().RunFrames(3);
    EXPECT_EQ(events.size(), 2u);
}

// Showing is immediate, and passing frames don't close the ad. The closed handler still sees the
// flag on, since hiding follows it.
TEST_F(AdsManagerTest, AReadyAdSetsTheFlagBeforeShowingAndClearsItAfterTheClosedEvent) {
    AdsManager::SetInterstitialReadyForTests(true);
    AdsManager::ShowInterstitial();
    EXPECT_EQ(events, (std::vector<std::string>{"visible", "shown"}));
    EXPECT_TRUE(AdsManager::IsDisplayedInterstitial());
    // The rewarded video query answers true as well while an interstitial is up.
    EXPECT_TRUE(AdsManager::IsDisplayedRewardedVideo());
    Runner().RunFrames(3);
    EXPECT_EQ(events.size(), 2u);
    AdsManager::CloseInterstitialForTests();
    EXPECT_EQ(events, (std::vector<std::string>{"visible", "shown", "closed, flag on", "hidden"}));
    EXPECT_FALSE(AdsManager::IsDisplayedRewardedVideo());
}

// The flag is raised by hand, as if another ad were showing, and the list is then emptied so that
// only later events count. A ready interstitial doesn't get past the check.
TEST_F(AdsManagerTest, WhileAFullScreenAdIsVisibleOnlyTheErrorIsLoggedAndNothingIsQueued) {
    AdsInterop::SetIsFullscreenAdVisible(true);
    events.clear();
    AdsManager::SetInterstitialReadyForTests(true);
    AdsManager::ShowInterstitial();
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "Tavro ADS \u25BA Show Interstitial failed: Fullscreen Ad already visible"));
    EXPECT_FALSE(Tavro::NextFrameCall::IsPending());
    Runner().RunFrames(2);
    EXPECT_TRUE(events.empty());
    // Answers true although no interstitial was shown here: the query follows the full-screen
    // flag.
    EXPECT_TRUE(AdsManager::IsDisplayedInterstitial());
}

// The visibility override is 1 after a show and 2 after a hide. Showing at a position logs the
// position before the show, so three calls give four lines. The whole Info log is compared, so an
// additional Info entry would fail the test.
TEST_F(AdsManagerTest, BannerOverridesAreRecordedWithTheirLogLines) {
    AdsManager::ShowSmallBanner(AdPosition::TopLeft);
    EXPECT_EQ(AdsManager::BannerVisibleByAPI(), 1);
    EXPECT_EQ(AdsManager::BannerPositionByAPI(), AdPosition::TopLeft);
    AdsManager::HideSmallBanner();
    AdsManager::SetBannerPosition(AdPosition::Undefined);
    EXPECT_EQ(AdsManager::BannerVisibleByAPI(), 2);
    EXPECT_EQ(AdsManager::BannerPositionByAPI(), AdPosition::Undefined);
    std::vector<std::string> lines;
    for (auto& e : Log().Entries(LogLevel::Info)) lines.push_back(e.message);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Tavro ADS \u25BA Force change banner position to TopLeft until end of scene",
                         "Tavro ADS \u25BA Force show banner until end of scene",
                         "Tavro ADS \u25BA Force hide banner until end of scene",
                         "Tavro ADS \u25BA Force change banner position to Undefined until end of scene",
                     }));
}

}  // namespace
