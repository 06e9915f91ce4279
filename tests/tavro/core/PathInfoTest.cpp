/*
 * Checks how a prefix, a postfix and a language are turned into the address of an asset, either
 * remote or among the shipped content. The outcome also depends on process-wide settings: the
 * languages stored locally, a global root that replaces the prefix "main", and a version number.
 * Tables replace these settings row by row, and the fixture restores the engine's and the
 * settings' state after each test. Later tests cover resource paths, uniqueness, text form,
 * equality and platform folders.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/io/Paths.h"
#include "tavro/core/PathInfo.h"
#include "tavro/core/TavroSettings.h"

using Engine::Platform;
using Engine::RuntimePlatform;
using Tavro::PathInfo;
using L = Languages::Language;

namespace {

// Each test starts on Android with content under /content, no local languages, no global root and
// no version.
struct PathInfoTest : ::testing::Test {
    void SetUp() override {
        Engine::Paths::SetContentPath("/content");
        Platform::SetCurrent(RuntimePlatform::Android);
        Settings({}, "", Tavro::TavroSettingsData::kNoVersion);
    }
    void TearDown() override {
        Engine::Paths::SetContentPath("");
        Platform::ResetForTests();
        Tavro::TavroSettings::ResetForTests();
    }
    // Builds a complete new settings object and hands over its ownership, so nothing set by an
    // earlier row remains.
    static void Settings(std::vector<L> local, std::string global, uint32_t version) {
        auto settings = std::make_unique<Tavro::TavroSettingsData>();
        settings->localized_local_storage = std::move(local);
        settings->global_bundle_storage_path = std::move(global);
        settings->custom_global_assets_version = version;
        Tavro::TavroSettings::ReplaceForTests(std::move(settings));
    }
};

TEST_F(PathInfoTest, StreamingAssetsAreUnderTheShippedContent) {
    EXPECT_EQ(Engine::Paths::StreamingAssetsPath(), "/content/StreamingAssets");
}

TEST_F(PathInfoTest, PathPicksTheRemoteOrShippedForm) {
    struct Case {
        const char* name;
        std::vector<L> local;
        std::string global;
        uint32_t version;
        PathInfo path;
        L lang;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no root", {}, "", 7, PathInfo("", ".txt"), L::English,
         "/content/StreamingAssets/AndroidBundles/english.txt"},
        {"main with an empty global root", {}, "", 7, PathInfo("main", ".txt"), L::English,
         "/content/StreamingAssets/AndroidBundles/english.txt"},
        {"main with a global root", {}, "https://h/b/", 7, PathInfo("main", ".txt"), L::Russian,
         "https://h/b/AndroidBundles/7/russian.txt"},
        {"remote root without a version", {}, "", Tavro::TavroSettingsData::kNoVersion,
         PathInfo("https://h/", ".locale"), L::Russian, "https://h/AndroidBundles/russian.locale"},
        {"locally stored language", {L::Russian}, "", 7, PathInfo("https://h/", ".locale"), L::Russian,
         "/content/StreamingAssets/AndroidBundles/russian.locale"},
        {"other language stays remote", {L::Russian}, "", 7, PathInfo("https://h/", ".locale"), L::English,
         "https://h/AndroidBundles/7/english.locale"},
        {"language None", {}, "", 7, PathInfo("https://h/", "a.bin"), L::None, "https://h/AndroidBundles/7/a.bin"},
    };
    for (const auto& c : cases) {
        // The settings are applied just before the path is resolved, since the path objects were
        // all built earlier, with the table.
        Settings(c.local, c.global, c.version);
        EXPECT_EQ(c.path.Path(c.lang), c.expected) << c.name;
    }
}

// This overload takes the storage folder, platform folder and version directly. With Russian
// stored locally, the last flag decides: false keeps the https address with its version, true
// gives /s/P/russian.locale.
TEST_F(PathInfoTest, LocalLanguageIsRemoteWhenNotAllowed) {
    Settings({L::Russian}, "", 7);
    const PathInfo path("https://h/", ".locale");
    EXPECT_EQ(path.Path(L::Russian, "/s", "P", "7", true, false), "https://h/P/7/russian.locale");
    EXPECT_EQ(path.Path(L::Russian, "/s", "P", "7", true, true), "/s/P/russian.locale");
    // Empty parts add no slashes, so only root and postfix remain.
    EXPECT_EQ(path.Path(L::None, "", "", "", true, true), "https://h/.locale");
}

TEST_F(PathInfoTest, ResourceRootKeepsTheLastFolderWhenLocal) {
    struct Case {
        std::string prefix;
        L lang;
        bool force_local;
        std::optional<std::string> expected;
    };
    Settings({L::German}, "https://g/x/", 7);
    const std::vector<Case> cases = {
        {"https://h/texts/", L::English, true, "texts/"},
        {"https://h/texts/", L::English, false, "https://h/texts/"},
        {"https://h/texts/", L::German, false, "texts/"},
        {"texts/", L::English, true, "texts/"},
        {"/texts", L::English, true, "/texts"},
        {"main", L::English, true, "x/"},
        {"", L::English, true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathInfo(c.prefix, "").GetRootForResource(c.lang, true, c.force_local), c.expected) << c.prefix;
    // PathResource joins that root, the language name and the postfix; with no root and no
    // language the postfix stands alone.
    EXPECT_EQ(PathInfo("https://h/texts/", ".csv").PathResource(L::German), "texts/german.csv");
    EXPECT_EQ(PathInfo("", "Text").PathResource(L::None), "Text");
}

// Plain http counts as local, just as an empty prefix does, so IsLocal and IsHttps are opposites
// in these cases.
TEST_F(PathInfoTest, OnlyHttpsRootsAreRemote) {
    EXPECT_TRUE(PathInfo("http://h/", "").IsLocal());
    EXPECT_FALSE(PathInfo("http://h/", "").IsHttps());
    EXPECT_TRUE(PathInfo("", "").IsLocal());
    EXPECT_FALSE(PathInfo("", "").IsHttps());
    EXPECT_TRUE(PathInfo("https://h/", "").IsHttps());
    EXPECT_FALSE(PathInfo("https://h/", "").IsLocal());
}

// Uniqueness is held in the prefix: a path that isn't unique has "main", and SetUnique(true)
// empties it. A path built from one text is unique by default.
TEST_F(PathInfoTest, ConstructionAndUniqueness) {
    PathInfo path(std::string("a.bin"), false);
    EXPECT_EQ(path.prefix, "main");
    EXPECT_FALSE(path.IsUnique());
    path.SetUnique(true);
    EXPECT_EQ(path.prefix, "");
    EXPECT_TRUE(PathInfo(std::string("a.bin")).IsUnique());
    // A literal converts to bool more readily than to std::string, so this holds that the second
    // argument is taken as a postfix and not as the uniqueness flag.
    EXPECT_EQ(PathInfo(std::string("r/"), "").prefix, "r/");
}

// "main" is replaced by the global root here too, but platform folder, version and language are
// left out.
TEST_F(PathInfoTest, ToStringIsRootAndPostfix) {
    Settings({}, "G/", 7);
    EXPECT_EQ(PathInfo("main", "a.bin").ToString(), "G/a.bin");
    EXPECT_EQ(PathInfo("", "a.bin").ToString(), "a.bin");
}

// Equal paths must hash alike to work as keys in unordered containers. An absent path differs from
// a present one whose texts are both empty.
TEST_F(PathInfoTest, EqualValuesAreEqualAndHashEqually) {
    EXPECT_EQ(PathInfo("r/", "p"), PathInfo("r/", "p"));
    EXPECT_EQ(std::hash<PathInfo>{}(PathInfo("r/", "p")), std::hash<PathInfo>{}(PathInfo("r/", "p")));
    EXPECT_NE(PathInfo("r/", "p"), PathInfo("r/", "q"));
    const std::optional<PathInfo> absent;
    EXPECT_EQ(absent, std::optional<PathInfo>());
    EXPECT_NE(absent, std::optional<PathInfo>(PathInfo("", "")));
}

TEST_F(PathInfoTest, PlatformFolderNames) {
    EXPECT_EQ(PathInfo::GetPlatformFolderName(RuntimePlatform::Android), "AndroidBundles");
    EXPECT_EQ(PathInfo::GetPlatformFolderName(RuntimePlatform::IPhone), "iOSBundles");
    // Without an argument the current platform counts, which SetUp made Android.
    EXPECT_EQ(PathInfo::GetPlatformFolderName(), "AndroidBundles");
}

}  // namespace
