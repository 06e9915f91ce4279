/*
 * Checks the tagged debug log, in which messages belong to a channel and start with its tag. Info
 * lines pass through a switch per channel, which comes from the build flag or the settings, can be
 * overridden, and can be forced on by one developer toggle. Warnings and errors are written
 * whatever the switch says. The tests set platform, build flag and settings first, then write
 * through the static functions and read the captured entries back from the log.
 */
#include "tavro/core/utility/TavroDebugExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "tavro/support/CoreFixture.h"

namespace {

using Engine::LogLevel;
using Tavro::Utility::TavroDebug;
using Tavro::Utility::TavroDebugExtensions;

class TavroDebugTest : public TavroTests::CoreTest {
protected:
    // The whole settings object is replaced and its ownership handed over, so fields not set here
    // go back to their defaults.
    void UseSettings(bool audioDebug, bool sceneLoaderDebug) {
        auto data = std::make_unique<Tavro::TavroSettingsData>();
        data->audio_controller_debug = audioDebug;
        data->scene_loader_debug = sceneLoaderDebug;
        Tavro::TavroSettings::ReplaceForTests(std::move(data));
    }
    // ASSERT macros return without a value and cannot be used in a function that returns a string.
    // So the count is checked with EXPECT, and an explicit test for an empty log guards the access
    // to the first entry.
    std::string OnlyMessage(LogLevel level) {
        auto entries = log->Entries();
        EXPECT_EQ(entries.size(), 1u);
        if (entries.empty()) return {};
        EXPECT_EQ(entries[0].level, level);
        return entries[0].message;
    }
};

TEST_F(TavroDebugTest, EveryLineStartsWithTheChannelTag) {
    struct Case {
        TavroDebug channel;
        const char* tag;
    };
    // 5 and 42 belong to no named channel, so the tag shows the number where the name would be.
    const Case cases[] = {
        {TavroDebug::Game, "Tavro Game \u25BA "},
        {TavroDebug::ADS, "Tavro ADS \u25BA "},
        {TavroDebug::Audio, "Tavro Audio \u25BA "},
        {TavroDebug::Analytics, "Tavro Analytics \u25BA "},
        {TavroDebug::AssetBundles, "Tavro AssetBundles \u25BA "},
        {static_cast<TavroDebug>(5), "Tavro 5 \u25BA "},
        {TavroDebug::SceneLoader, "Tavro SceneLoader \u25BA "},
        {TavroDebug::Localization, "Tavro Localization \u25BA "},
        {static_cast<TavroDebug>(42), "Tavro 42 \u25BA "},
    };
    EXPECT_EQ(std::string(TavroDebugExtensions::kArrow), "\x20\xE2\x96\xBA\x20");
    Engine::Platform::SetDevelopmentBuild(true);  // numbers outside the table follow it
    for (const auto& c : cases) {
        // Without clearing, entries of earlier channels would add to the three expected here.
        log->Clear();
        TavroDebugExtensions::Warning(c.channel, "w");
        TavroDebugExtensions::Error(c.channel, "e");
        // Needed for the info line of channels such as Analytics, which stay off even in a
        // development build. It has no effect on 5 and 42, which is why the build flag is set
        // above.
        TavroDebugExtensions::SetEnabled(c.channel, true);
        TavroDebugExtensions::Log(c.channel, "i");
        auto entries = log->Entries();
        ASSERT_EQ(entries.size(), 3u) << c.tag;
        EXPECT_EQ(entries[0].level, LogLevel::Warning);
        EXPECT_EQ(entries[0].message, std::string(c.tag) + "w");
        EXPECT_EQ(entries[1].level, LogLevel::Error);
        EXPECT_EQ(entries[1].message, std::string(c.tag) + "e");
        EXPECT_EQ(entries[2].level, LogLevel::Info);
        EXPECT_EQ(entries[2].message, std::string(c.tag) + "i");
    }
}

TEST_F(TavroDebugTest, EditorTagsAreColouredRichText) {
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::Editor);
    struct Case {
        TavroDebug channel;
        const char* tag;
    };
    // In the editor the arrow sits inside the bold, coloured part and the message follows outside
    // it. A number without a name has no colour and keeps the plain tag.
    const Case cases[] = {
        {TavroDebug::ADS, "<color=#0CB307><b>Tavro ADS \u25BA </b></color>"},
        {TavroDebug::Audio, "<color=#8604CC><b>Tavro Audio \u25BA </b></color>"},
        {TavroDebug::Analytics, "<color=#CF5304><b>Tavro Analytics \u25BA </b></color>"},
        {TavroDebug::AssetBundles, "<color=#BD026C><b>Tavro AssetBundles \u25BA </b></color>"},
        {TavroDebug::SceneLoader, "<color=#00D1D0><b>Tavro SceneLoader \u25BA </b></color>"},
        {TavroDebug::Localization, "<color=#D13B08><b>Tavro Localization \u25BA </b></color>"},
        {static_cast<TavroDebug>(5), "Tavro 5 \u25BA "},
    };
    for (const auto& c : cases) {
        log->Clear();
        TavroDebugExtensions::Warning(c.channel, "m");
        EXPECT_EQ(OnlyMessage(LogLevel::Warning), std::string(c.tag) + "m");
    }
    log->Clear();
    TavroDebugExtensions::Warning(TavroDebug::Game, "m");
    std::string game = OnlyMessage(LogLevel::Warning);
    // For Game just the two ends are pinned and the text between them is left open. A result of 0
    // from rfind with start position 0 means that the string begins with the given text.
    EXPECT_EQ(game.rfind("<color=#02BD8E><b>", 0), 0u) << game;
    EXPECT_TRUE(game.ends_with(" \u25BA </b></color>m")) << game;
}

TEST_F(TavroDebugTest, DefaultSwitches) {
    struct Case {
        bool development;
        bool audioDebug;
        bool sceneLoaderDebug;
        bool game, ads, audio, analytics, bundles, sceneLoader, localization;
    };
    // Game, ADS, AssetBundles and Localization follow the development flag. Audio and SceneLoader
    // follow their own setting and ignore that flag, as the second row shows. Analytics is off in
    // all five rows, so it takes an override or the toggle to turn it on.
    const Case cases[] = {
        {false, false, false, false, false, false, false, false, false, false},
        {true, false, false, true, true, false, false, true, false, true},
        {false, true, false, false, false, true, false, false, false, false},
        {false, false, true, false, false, false, false, false, true, false},
        {true, true, true, true, true, true, false, true, true, true},
    };
    for (const auto& c : cases) {
        Engine::Platform::SetDevelopmentBuild(c.development);
        UseSettings(c.audioDebug, c.sceneLoaderDebug);
        EXPECT_EQ(TavroDebugExtensions::IsEnabled(TavroDebug::Game), c.game);
        EXPECT_EQ(TavroDebugExtensions::IsEnabled(TavroDebug::ADS), c.ads);
        EXPECT_EQ(TavroDebugExtensions::IsEnabled(TavroDebug::Audio), c.audio);
        EXPECT_EQ(TavroDebugExtensions::IsEnabled(TavroDebug::Analytics), c.analytics);
        EXPECT_EQ(TavroDebugExtensions::IsEnabled(TavroDebug::AssetBundles), c.bundles);
        EXPECT_EQ(TavroDebugExtensions::IsEnabled(TavroDebug::SceneLoader), c.sceneLoader);
        EXPECT_EQ(TavroDebugExtensions::IsEnabled(TavroDebug::Localization), c.localization);
    }
}

TEST_F(TavroDebugTest, ReleaseBuildWritesWarningsButNoInfoLines) {
    // The same channel is used for both calls: its switch is off in a release build, which drops
    // the info line but lets the warning through.
    TavroDebugExtensions::Log(TavroDebug::Localization, "hidden");
    EXPECT_TRUE(log->Entries().empty());
    TavroDebugExtensions::Warning(TavroDebug::Localization, "Missing key");
    EXPECT_EQ(OnlyMessage(LogLevel::Warning), "Tavro Localization \u25BA Missing key");
}

TEST_F(TavroDebugTest, OverridesBeatTheDefaultSwitch) {
    UseSettings(true, true);
    TavroDebugExtensions::SetEnabled(TavroDebug::SceneLoader, false);
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, "hidden");
    EXPECT_TRUE(log->Entries().empty());
    // Both settings are on, so this shows that the override for SceneLoader changed that channel
    // and left Audio alone.
    EXPECT_TRUE(TavroDebugExtensions::IsEnabled(TavroDebug::Audio));

    TavroDebugExtensions::SetEnabled(TavroDebug::ADS, true);  // a release build, forced on
    TavroDebugExtensions::Log(TavroDebug::ADS, "shown");
    EXPECT_EQ(OnlyMessage(LogLevel::Info), "Tavro ADS \u25BA shown");

    // Numbers outside the table take no override and follow the development-build flag.
    TavroDebugExtensions::SetEnabled(static_cast<TavroDebug>(99), true);
    EXPECT_FALSE(TavroDebugExtensions::IsEnabled(static_cast<TavroDebug>(99)));
    // A negative number tests the lower end of the range, as 99 tests the upper end.
    TavroDebugExtensions::SetEnabled(static_cast<TavroDebug>(-1), true);
    EXPECT_FALSE(TavroDebugExtensions::IsEnabled(static_cast<TavroDebug>(-1)));
}

TEST_F(TavroDebugTest, DeveloperToggleForcesAllOnAndOffRestoresDefaults) {
    UseSettings(true, false);
    // The setting turns Audio on and this override turns it off. When the toggle goes off later,
    // Audio is on again: the toggle drops earlier overrides and does not bring them back.
    TavroDebugExtensions::SetEnabled(TavroDebug::Audio, false);
    EXPECT_FALSE(TavroDebugExtensions::IsEnabled(TavroDebug::Audio));
    EXPECT_FALSE(TavroDebugExtensions::DebugToggleIsOn());

    TavroDebugExtensions::SetDebugToggle(true);
    EXPECT_TRUE(TavroDebugExtensions::DebugToggleIsOn());
    for (auto channel : {TavroDebug::Game, TavroDebug::ADS, TavroDebug::Audio, TavroDebug::Analytics,
                         TavroDebug::AssetBundles, TavroDebug::SceneLoader, TavroDebug::Localization})
        EXPECT_TRUE(TavroDebugExtensions::IsEnabled(channel));

    TavroDebugExtensions::SetDebugToggle(false);
    EXPECT_FALSE(TavroDebugExtensions::DebugToggleIsOn());
    EXPECT_TRUE(TavroDebugExtensions::IsEnabled(TavroDebug::Audio));  // audio_controller_debug again
    // This was on a moment ago through the toggle. It falls back to scene_loader_debug, which is
    // false, just as Game falls back to the release build.
    EXPECT_FALSE(TavroDebugExtensions::IsEnabled(TavroDebug::SceneLoader));
    EXPECT_FALSE(TavroDebugExtensions::IsEnabled(TavroDebug::Game));
}

// The virtual destructor makes the type polymorphic, so typeid on a Base reference yields the type
// of the actual object.
struct Base {
    virtual ~Base() = default;
};
struct AudioPool : Base {};

TEST_F(TavroDebugTest, TargetTypeNameSitsBetweenTagAndMessage) {
    Engine::Platform::SetDevelopmentBuild(true);
    AudioPool pool;
    const Base& target = pool;
    // The argument is declared as Base but the log names AudioPool, without its namespace. Nothing
    // is put between the name and the message, so the message brings its own colon and space.
    TavroDebugExtensions::Log(TavroDebug::Game, target, ": ready");
    EXPECT_EQ(OnlyMessage(LogLevel::Info), "Tavro Game \u25BA AudioPool: ready");
}

TEST_F(TavroDebugTest, ExceptionEntryHasTheTagAndMessageAsPrefix) {
    try {
        throw std::out_of_range("no slot");
    } catch (const std::exception& e) {
        // The exception is caught as std::exception, yet the entry names out_of_range, the type
        // that was thrown, without std::. The text is tag, message, a space, type name, then a
        // dash and what().
        TavroDebugExtensions::Exception(TavroDebug::ADS, "Show failed", e);
    }
    // This overload takes an exception_ptr, so an error that was stored earlier can be logged
    // outside a catch block. The text has the same form.
    TavroDebugExtensions::Exception(TavroDebug::Audio, "Play", std::make_exception_ptr(std::runtime_error("x")));
    auto entries = log->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Exception);
    EXPECT_EQ(entries[0].message, "Tavro ADS \u25BA Show failed out_of_range - no slot");
    // A standard C++ exception carries no stack trace, so the entry holds this fixed text.
    EXPECT_EQ(entries[0].stackTrace, "\n^^^");
    EXPECT_EQ(entries[1].message, "Tavro Audio \u25BA Play runtime_error - x");
}

}  // namespace
