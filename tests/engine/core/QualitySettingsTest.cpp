/*
 * Checks the quality level list, the current level, and the separate vsync, shadow and texture
 * settings. Numbers out of range are pulled to the nearest allowed value, while an empty list of
 * levels is refused. Two tests subscribe to the change event and collect from/to pairs, which
 * shows that setting the same level again stays silent. These settings are static, so a test
 * starts from the defaults that the fixture provides.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/QualitySettings.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

using QualitySettingsTest = TestSupport::EngineTest;

TEST_F(QualitySettingsTest, DefaultLevels) {
    EXPECT_EQ(QualitySettings::Names(),
              (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
    EXPECT_EQ(QualitySettings::Count(), 6);
    // Levels count from 0, so 5 is the last of the six names.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_EQ(QualitySettings::VSyncCount(), 0);
}

TEST_F(QualitySettingsTest, LevelsAreClampedAndAChangeIsAnnounced) {
    std::vector<std::pair<int32_t, int32_t>> changes;
    QualitySettings::activeQualityLevelChanged() += [&](int32_t from, int32_t to) { changes.emplace_back(from, to); };
    struct Case {
        int32_t set;
        int32_t level;
    };
    // Starting from 5, setting 2 announces {5, 2} and the second 2 nothing. -3 becomes 0 and 9
    // becomes 5, both changes; 6 also becomes 5, which is already current and so silent; 4
    // announces {5, 4}.
    const Case cases[] = {{2, 2}, {2, 2}, {-3, 0}, {9, 5}, {6, 5}, {4, 4}};
    for (const auto& c : cases) {
        // The second argument is true for the even rows and false for the odd ones; neither the
        // level nor the announcement depends on it.
        QualitySettings::SetQualityLevel(c.set, c.set % 2 == 0);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << c.set;
    }
    // Only real changes are announced.
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{5, 2}, {2, 0}, {0, 5}, {5, 4}}));
}

TEST_F(QualitySettingsTest, NewLevelsKeepTheCurrentLevelWithinThemAndNoLevelsAreRefused) {
    std::vector<std::pair<int32_t, int32_t>> changes;
    QualitySettings::activeQualityLevelChanged() += [&](int32_t from, int32_t to) { changes.emplace_back(from, to); };
    // Level 5 does not exist among two names, so it drops to the last one, 1, and this is
    // announced.
    QualitySettings::SetNames({"Low", "High"});
    EXPECT_EQ(QualitySettings::Count(), 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // A longer list does not bring the old level back. The index stays at 1, though its name
    // changes from "High" to "Mid", and nothing is announced.
    QualitySettings::SetNames({"Low", "Mid", "High"});
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // An empty list would leave no valid level, so it logs an error and the former names stay.
    QualitySettings::SetNames({});
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Low", "Mid", "High"}));
    EXPECT_EQ(Log().Count(LogLevel::Error), 1u);
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{5, 1}}));
}

TEST_F(QualitySettingsTest, VSyncCountIsClamped) {
    // The range is 0 to 4: 7 becomes 4 and -1 becomes 0.
    const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {4, 4}, {7, 4}, {-1, 0}, {0, 0}};
    for (auto [set, expected] : cases) {
        QualitySettings::SetVSyncCount(set);
        EXPECT_EQ(QualitySettings::VSyncCount(), expected) << set;
    }
}

}  // namespace

namespace {

TEST_F(QualitySettingsTest, ShadowAndTextureControlsStartAtTheirDefaultsAndAreClamped) {
    EXPECT_EQ(QualitySettings::GetShadowResolution(), ShadowResolution::Medium);
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::Disable);
    EXPECT_EQ(QualitySettings::GlobalTextureMipmapLimit(), 0);

    struct Case {
        int32_t set;
        ShadowResolution resolution;
    };
    // The casts produce values outside the enumeration on purpose: 7 ends at VeryHigh, which is 3,
    // and -1 at Low, which is 0.
    for (const Case& c : {Case{3, ShadowResolution::VeryHigh}, Case{0, ShadowResolution::Low},
                          Case{7, ShadowResolution::VeryHigh}, Case{-1, ShadowResolution::Low}}) {
        QualitySettings::SetShadowResolution(static_cast<ShadowResolution>(c.set));
        EXPECT_EQ(QualitySettings::GetShadowResolution(), c.resolution) << c.set;
    }
    QualitySettings::SetShadows(ShadowQuality::All);
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::All);
    QualitySettings::SetShadows(static_cast<ShadowQuality>(9));
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::All);
    QualitySettings::SetGlobalTextureMipmapLimit(2);
    EXPECT_EQ(QualitySettings::GlobalTextureMipmapLimit(), 2);
    QualitySettings::SetGlobalTextureMipmapLimit(-4);
    EXPECT_EQ(QualitySettings::GlobalTextureMipmapLimit(), 0);

    // Changing the level leaves them as they were set.
    QualitySettings::SetShadows(ShadowQuality::HardOnly);
    // Moves from 5 to 1, a real change, so the shadow setting had a chance to be overwritten by
    // the new level.
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::HardOnly);
}

}  // namespace
