/*
 * Checks the device facts that Platform holds: screen size, safe area, orientation, sleep timeout,
 * reachability and language. That state is static and shared by the whole process, so the tests
 * reset it around their changes. They set a value and read it back, and for bad input they expect
 * either a clamped value or a refusal that logs an error and keeps the old value. The locale tests
 * run tables of locale strings against language numbers and English names.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Platform.h"
#include "engine/io/Log.h"

using namespace Engine;

namespace {

class PlatformTest : public ::testing::Test {
protected:
    // Resetting on both sides guards this test against state left by an earlier one, and later
    // suites in the same process against this one.
    void SetUp() override { Platform::ResetForTests(); }
    void TearDown() override { Platform::ResetForTests(); }
    ScopedLogCapture log;
};

// Compares field by field, so a failure shows which value is off. NaN equals nothing, so a NaN
// that got stored would fail here too.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST_F(PlatformTest, DeviceDefaults) {
    EXPECT_EQ(Platform::ScreenWidth(), 1920);
    EXPECT_EQ(Platform::ScreenHeight(), 1080);
    ExpectRect(Platform::SafeArea(), {0, 0, 1920, 1080});
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Platform::GetSleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_EQ(Platform::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

// Pins the integers behind the names, so reordering or inserting enumerators fails here even where
// the rest of the code still compiles.
TEST_F(PlatformTest, FixedNumbers) {
    EXPECT_EQ(SleepTimeout::NeverSleep, -1);
    EXPECT_EQ(SleepTimeout::SystemSetting, -2);
    EXPECT_EQ(static_cast<int32_t>(NetworkReachability::NotReachable), 0);
    EXPECT_EQ(static_cast<int32_t>(NetworkReachability::ReachableViaCarrierDataNetwork), 1);
    EXPECT_EQ(static_cast<int32_t>(NetworkReachability::ReachableViaLocalAreaNetwork), 2);
    EXPECT_EQ(static_cast<int32_t>(ScreenOrientation::Portrait), 1);
    EXPECT_EQ(static_cast<int32_t>(ScreenOrientation::LandscapeLeft), 3);
    EXPECT_EQ(static_cast<int32_t>(ScreenOrientation::LandscapeRight), 4);
}

TEST_F(PlatformTest, ScreenSizeSafeAreaAndOrientation) {
    Platform::SetScreenSize(1080, 2400);
    EXPECT_EQ(Platform::ScreenWidth(), 1080);
    EXPECT_EQ(Platform::ScreenHeight(), 2400);
    ExpectRect(Platform::SafeArea(), {0, 0, 1080, 2400});  // follows the screen until set
    // No orientation was set, so it follows from the proportions: 1080 wide by 2400 high is taller
    // than wide.
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::Portrait);

    Platform::SetSafeArea({0, 80, 1080, 2240});
    // Once a safe area has been set, a new screen size no longer replaces it, unlike above.
    Platform::SetScreenSize(1080, 2340);
    ExpectRect(Platform::SafeArea(), {0, 80, 1080, 2240});
    Platform::SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::LandscapeRight);

    // Bad sizes are not refused like a bad safe area; a negative one becomes 0.
    Platform::SetScreenSize(-5, 0);
    EXPECT_EQ(Platform::ScreenWidth(), 0);
    EXPECT_EQ(Platform::ScreenHeight(), 0);
}

TEST_F(PlatformTest, MalformedSafeAreaIsRefused) {
    // NaN and infinity need a check of their own, since neither is below 0 and both would pass a
    // plain test for negative sizes.
    const Rect bad[] = {{0, 0, -1, 10}, {0, 0, 10, -1}, {std::numeric_limits<float>::quiet_NaN(), 0, 10, 10},
                        {0, 0, std::numeric_limits<float>::infinity(), 10}};
    Platform::SetSafeArea({10, 20, 30, 40});
    for (const auto& r : bad) {
        // Cleared for each rectangle, so the error found below belongs to this one and not to the
        // one before.
        log->Clear();
        Platform::SetSafeArea(r);
        ExpectRect(Platform::SafeArea(), {10, 20, 30, 40});
        EXPECT_TRUE(log->Contains(LogLevel::Error, "Safe area refused"));
    }
}

TEST_F(PlatformTest, SleepTimeoutTakesTheSpecialValuesOrSeconds) {
    struct Case {
        int32_t set;
        bool accepted;
    };
    // The rows build on each other, because an accepted value is what a later refusal must
    // preserve. After {1, true} the timeout is 1, and the rows 0, -3 and the minimum leave it at
    // 1. Just above the refused -3 lie the two special values -2 and -1.
    const Case cases[] = {{SleepTimeout::NeverSleep, true},
                          {60, true},
                          {SleepTimeout::SystemSetting, true},
                          {1, true},
                          {0, false},
                          {-3, false},
                          {std::numeric_limits<int32_t>::min(), false},
                          {std::numeric_limits<int32_t>::max(), true}};
    for (const auto& c : cases) {
        int32_t before = Platform::GetSleepTimeout();
        log->Clear();
        Platform::SetSleepTimeout(c.set);
        EXPECT_EQ(Platform::GetSleepTimeout(), c.accepted ? c.set : before) << c.set;
        EXPECT_EQ(log->Count(LogLevel::Error), c.accepted ? 0u : 1u) << c.set;
    }
    log->Clear();
    Platform::SetSleepTimeout(0);
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "Sleep timeout 0 refused: use NeverSleep (-1), SystemSetting (-2) or seconds above 0."));
}

TEST_F(PlatformTest, ReachabilityIsSettable) {
    for (auto r : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                   NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Platform::SetInternetReachability(r);
        EXPECT_EQ(Platform::InternetReachability(), r);
    }
}

TEST_F(PlatformTest, ResetRestoresTheDefaults) {
    // Moves the settings away from their defaults first, so that one the reset forgot would show
    // up below.
    Platform::SetScreenSize(100, 200);
    Platform::SetSafeArea({1, 2, 3, 4});
    Platform::SetOrientation(ScreenOrientation::PortraitUpsideDown);
    Platform::SetSleepTimeout(SleepTimeout::NeverSleep);
    Platform::SetInternetReachability(NetworkReachability::NotReachable);
    Platform::SetCurrent(RuntimePlatform::Android);
    Platform::ResetForTests();
    EXPECT_EQ(Platform::Current(), RuntimePlatform::Desktop);
    EXPECT_EQ(Platform::ScreenWidth(), 1920);
    ExpectRect(Platform::SafeArea(), {0, 0, 1920, 1080});
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Platform::GetSleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_EQ(Platform::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(DeviceLanguageTest, TheLocaleGivesTheEngineNumber) {
    struct Case {
        const char* locale;
        int32_t number;
    };
    // Case and separator do not matter: "ru-RU" and "ru_RU.UTF-8" both give 30, and "EN-us" gives
    // 10. For Chinese the part after the language decides: plain "zh" is 6, Hans, CN and SG give
    // 40, Hant and HK give 41. Hindi and "C" both end at 42.
    for (Case c : {Case{"ru-RU", 30}, Case{"ru_RU.UTF-8", 30}, Case{"EN-us", 10}, Case{"af-ZA", 0},
                   Case{"uk-UA", 38}, Case{"ca-ES", 5}, Case{"iw-IL", 17}, Case{"nb-NO", 26}, Case{"sr-RS", 31},
                   Case{"zh", 6}, Case{"zh-Hans", 40}, Case{"zh-CN", 40}, Case{"zh_SG", 40}, Case{"zh-Hant-TW", 41},
                   Case{"zh-HK", 41}, Case{"hi-IN", 42}, Case{"", 42}, Case{"C", 42}}) {
        SCOPED_TRACE(c.locale);
        Platform::SetDeviceLocale(c.locale);
        // Asks for the same number in two ways, through the stored device locale and by direct
        // conversion, and the two must agree.
        EXPECT_EQ(static_cast<int32_t>(Platform::DeviceLanguage()), c.number);
        EXPECT_EQ(static_cast<int32_t>(SystemLanguages::FromLocale(c.locale)), c.number);
    }
    // This suite has no fixture to clean up, so the locale set in the loop has to be reset here.
    Platform::ResetForTests();
}

// A name is expected just for some languages that have no number of their own. Russian has one and
// so gives no name, and neither does the unknown "xx".
TEST(DeviceLanguageTest, EnglishNamesOfLanguagesOutsideTheNumbering) {
    struct Case {
        const char* locale;
        const char* name;  // null: none
    };
    // Swahili is outside the numbering but no language of the game: its name would answer English anyway.
    for (Case c : {Case{"hi-IN", "Hindi"}, Case{"kk_KZ", "Kazakh"}, Case{"fil-PH", "Filipino"},
                   Case{"sw-KE", nullptr}, Case{"ru-RU", nullptr}, Case{"xx-YY", nullptr}, Case{"", nullptr}}) {
        SCOPED_TRACE(c.locale);
        auto name = SystemLanguages::EnglishName(c.locale);
        // The null rows must take the other branch, because a string_view cannot be built from a
        // null pointer.
        if (c.name)
            EXPECT_EQ(name, std::optional<std::string_view>(c.name));
        else
            EXPECT_FALSE(name.has_value());
    }
}

}  // namespace
