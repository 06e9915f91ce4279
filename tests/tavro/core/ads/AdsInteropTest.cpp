/*
 * Checks how the enabled ad types are settled from a stored preference, narrowed to the supported
 * types, widened to a minimum, saved and announced. The state under test is static, so the fixture
 * resets it around each test and whenever a test needs another starting preference. Most flows
 * write the preference, reset, subscribe recorders, call InitAndGetAd and compare the enabled set
 * with the stored value and the events. Preference values change at once, while the save count
 * rises only when a frame runs.
 */
#include "tavro/core/ads/AdsInterop.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/io/Prefs.h"
#include "support/EngineFixture.h"
#include "tavro/core/services/NextFrameCall.h"

namespace {

using Engine::RuntimePlatform;
using Tavro::ADS::AdTypeFlags;
using Tavro::ADS::Core::AdsInterop;

constexpr const char* kKey = "typesadsavailable";

class AdsInteropTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Platform::ResetForTests();
        Tavro::NextFrameCall::ResetForTests();
        AdsInterop::ResetForTests();
    }
    void TearDown() override {
        // The handlers from Listen capture this fixture, so the ad state is reset before the
        // fixture goes away.
        AdsInterop::ResetForTests();
        Tavro::NextFrameCall::ResetForTests();
        Engine::Platform::ResetForTests();
        EngineTest::TearDown();
    }

    // The state as first use settles it with this preference (none: no key).
    void StartWithPref(std::optional<int32_t> stored) {
        // The key is written or deleted before the reset below, because the state settled after
        // the reset depends on what is stored then.
        if (stored)
            Engine::Prefs::SetInt(kKey, *stored);
        else
            Engine::Prefs::DeleteKey(kKey);
        AdsInterop::ResetForTests();
        // Subscribes again after each reset. Tests that loop over cases compare exact event lists,
        // which works only because a reset drops the earlier handlers.
        Listen();
    }
    void Listen() {
        AdsInterop::OnEnabledAdsChanged() += [this](AdTypeFlags v) { enabledEvents.push_back(v); };
        AdsInterop::OnMuteSoundsChanged() += [this](bool v) { muteEvents.push_back(v); };
        AdsInterop::OnFullscreenAdVisibilityChanged() += [this](bool v) { fullscreenEvents.push_back(v); };
    }
    std::optional<int32_t> StoredPref() const {
        // A missing key must be told apart from a stored 0: without a key the first use enables
        // everything, with 0 it enables nothing.
        if (!Engine::Prefs::HasKey(kKey)) return std::nullopt;
        return Engine::Prefs::GetInt(kKey);
    }

    // StartWithPref does not clear the recorded events, so a loop that checks them has to do it
    // for each case.
    std::vector<AdTypeFlags> enabledEvents;
    std::vector<bool> muteEvents, fullscreenEvents;
};

TEST_F(AdsInteropTest, FirstRunEnablesEverythingWithoutSavingThenNarrowsToTheAdLayer) {
    const int32_t saves = Engine::Prefs::SaveCount();
    StartWithPref(std::nullopt);
    EXPECT_EQ(Engine::Prefs::SaveCount(), saves);
    EXPECT_EQ(AdsInterop::enabledAds(), AdTypeFlags::Everything);
    EXPECT_EQ(AdsInterop::supportedAds(), AdTypeFlags::Everything);
    EXPECT_EQ(AdsInterop::minimumAds(), AdTypeFlags::None);
    EXPECT_FALSE(Engine::Prefs::HasKey(kKey));

    // The result is the set in force before narrowing, so it is still Everything although fewer
    // types are enabled afterwards.
    EXPECT_EQ(AdsInterop::InitAndGetAd(AdTypeFlags::Small | AdTypeFlags::Interstitial, AdTypeFlags::None),
              AdTypeFlags::Everything);
    EXPECT_EQ(AdsInterop::enabledAds(), static_cast<AdTypeFlags>(3));
    EXPECT_EQ(StoredPref(), 3);
    EXPECT_EQ(enabledEvents, std::vector<AdTypeFlags>{static_cast<AdTypeFlags>(3)});
    EXPECT_EQ(Engine::Prefs::SaveCount(), saves);
    // The preference already holds 3; one frame lets the deferred save run.
    Runner().RunFrames(1);
    EXPECT_EQ(Engine::Prefs::SaveCount(), saves + 1);
}

struct InitCase {
    std::optional<int32_t> stored;
    AdTypeFlags supported, minimum;
    AdTypeFlags firstUse;  // enabled types after first use
    // These can differ: without a preference and with sb supported, Everything is returned while
    // sb is what stays enabled.
    AdTypeFlags returned, enabled;
    std::optional<int32_t> storedAfter;
    std::vector<AdTypeFlags> events;
};

// A stored 5 with Small and Interstitial supported goes from Everything to 3, so 3 replaces 5 and
// one event follows. A stored 0 with minimum Small moves from None to Small, yet the key keeps 0
// and no event is raised. A stored -4 is left as it is, not turned into 0.
TEST_F(AdsInteropTest, InitAndGetAdFollowsThePreferenceAndTheCurrentTypes) {
    using F = AdTypeFlags;
    const F sb = F::Small | F::Interstitial;
    const std::vector<InitCase> cases = {
        // no preference, current types settled at first use
        {std::nullopt, sb, F::None, F::Everything, F::Everything, sb, 3, {sb}},
        {std::nullopt, F::Everything, F::Small, F::Everything, F::Everything, F::Everything, std::nullopt, {}},
        // 0 or less: the minimum; nothing was enabled at first use, so nothing is saved or announced
        {0, F::Everything, F::None, F::None, F::None, F::None, 0, {}},
        {0, F::Everything, F::Small, F::None, F::Small, F::Small, 0, {}},
        {-4, F::Everything, F::None, F::None, F::None, F::None, -4, {}},
        // above 0: all supported, stored as the new value, or 0 when it is the minimum
        {5, sb, F::None, F::Everything, sb, sb, 3, {sb}},
        {5, F::Interstitial, F::Interstitial, F::Everything, F::Interstitial, F::Interstitial, 0, {F::Interstitial}},
        {7, F::Everything, F::None, F::Everything, F::Everything, F::Everything, 7, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const InitCase& c = cases[i];
        enabledEvents.clear();
        StartWithPref(c.stored);
        EXPECT_EQ(AdsInterop::enabledAds(), c.firstUse);
        EXPECT_EQ(AdsInterop::InitAndGetAd(c.supported, c.minimum), c.returned);
        EXPECT_EQ(AdsInterop::enabledAds(), c.enabled);
        EXPECT_EQ(StoredPref(), c.storedAfter);
        EXPECT_EQ(enabledEvents, c.events);
    }
}

TEST_F(AdsInteropTest, SettingEnabledTypesLimitsSavesAndAnnouncesChangesOnly) {
    StartWithPref(std::nullopt);
    AdsInterop::InitAndGetAd(AdTypeFlags::Small | AdTypeFlags::Rewarded, AdTypeFlags::Small);
    // InitAndGetAd has already narrowed the set and queued a save. Its event is discarded and its
    // save flushed by a frame, so the checks below cover only the SetEnabledAds calls.
    enabledEvents.clear();
    Runner().RunFrames(1);
    const int32_t saves = Engine::Prefs::SaveCount();

    AdsInterop::SetEnabledAds(AdTypeFlags::None);  // widened to the minimum, saved as 0
    EXPECT_EQ(AdsInterop::enabledAds(), AdTypeFlags::Small);
    EXPECT_EQ(StoredPref(), 0);
    EXPECT_FALSE(AdsInterop::AllowAdditionalAd());

    AdsInterop::SetEnabledAds(AdTypeFlags::Small);  // unchanged: no save, no event
    AdsInterop::SetEnabledAds(AdTypeFlags::Everything);  // narrowed to the supported types
    EXPECT_EQ(AdsInterop::enabledAds(), AdTypeFlags::Small | AdTypeFlags::Rewarded);
    EXPECT_EQ(StoredPref(), 5);
    EXPECT_EQ(enabledEvents, (std::vector<AdTypeFlags>{AdTypeFlags::Small, AdTypeFlags::Small | AdTypeFlags::Rewarded}));
    // Both changes reach the disk in one flush at the next drain.
    EXPECT_EQ(Engine::Prefs::SaveCount(), saves);
    Runner().RunFrames(1);
    EXPECT_EQ(Engine::Prefs::SaveCount(), saves + 1);

    // The stored value itself is not restored: above 0 means all supported at the next start.
    AdsInterop::ResetForTests();
    EXPECT_EQ(AdsInterop::enabledAds(), AdTypeFlags::Everything);
}

// Both repeated false reports give an event, while the second SetMuteSounds(true) gives none.
// Sounds must start unmuted, or the first call would not count as a change.
TEST_F(AdsInteropTest, FullscreenFlagAnnouncesEveryReportAndMuteOnlyChanges) {
    StartWithPref(std::nullopt);
    AdsInterop::SetIsFullscreenAdVisible(false);
    AdsInterop::SetIsFullscreenAdVisible(false);
    AdsInterop::SetIsFullscreenAdVisible(true);
    EXPECT_TRUE(AdsInterop::isFullscreenAdVisible());
    EXPECT_EQ(fullscreenEvents, (std::vector<bool>{false, false, true}));

    AdsInterop::SetMuteSounds(true);
    AdsInterop::SetMuteSounds(true);
    AdsInterop::SetMuteSounds(false);
    EXPECT_FALSE(AdsInterop::muteSounds());
    EXPECT_EQ(muteEvents, (std::vector<bool>{true, false}));
}

TEST_F(AdsInteropTest, AdditionalAdsOnlyBeyondTheMinimumInTheEditorOrOnMobile) {
    struct Case {
        RuntimePlatform platform;
        AdTypeFlags enabled;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {RuntimePlatform::Android, AdTypeFlags::Everything, true},
        {RuntimePlatform::IPhone, AdTypeFlags::Interstitial | AdTypeFlags::Small, true},
        {RuntimePlatform::Editor, AdTypeFlags::Everything, true},
        {RuntimePlatform::Desktop, AdTypeFlags::Everything, false},
        {RuntimePlatform::Android, AdTypeFlags::Small, false},  // exactly the minimum
        {RuntimePlatform::Android, AdTypeFlags::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::Platform::Name(c.platform));
        StartWithPref(std::nullopt);
        Engine::Platform::SetCurrent(c.platform);
        // With a minimum of Small, SetEnabledAds(None) would be widened to Small and the last row
        // would repeat the one before it, so that row takes None as its minimum too.
        AdsInterop::InitAndGetAd(AdTypeFlags::Everything, c.enabled == AdTypeFlags::None ? AdTypeFlags::None
                                                                                         : AdTypeFlags::Small);
        AdsInterop::SetEnabledAds(c.enabled);
        EXPECT_EQ(AdsInterop::AllowAdditionalAd(), c.allowed);
    }
}

}  // namespace
