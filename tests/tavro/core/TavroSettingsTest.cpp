/*
 * Checks the project settings: their built-in values, how a stored JSON asset is laid over them,
 * and what happens when that asset is missing, damaged or partly wrong. The first call of
 * settings() loads the asset and keeps the result, so a test must write its asset before that call
 * or reset the settings to load again. Loading also sets the guard in AwakeStatic, which decides
 * whether start-up methods may run. Comparing the whole object as JSON text makes a changed
 * default or a changed member order fail at once.
 */
#include "tavro/core/TavroSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "engine/io/JsonFields.h"
#include "tavro/core/AwakeStatic.h"
#include "tavro/core/linker/ProjectSettingsContainer.h"
#include "tavro/support/CoreFixture.h"

namespace {

using Engine::LogLevel;
using Language = Languages::Language;
using Tavro::AwakeStatic;
using Tavro::TavroSettings;
using Tavro::TavroSettingsData;
using Tavro::Audio::AudioGroupSettings;

class TavroSettingsTest : public TavroTests::CoreTest {};

// The constructor values, in declaration order, as the asset's JSON text.
constexpr const char* kDefaultsJson =
    R"({"android_policy_url":"https://policy.tavro.example/privacy_policy_app.html",)"
    R"("ios_policy_url":"https://policy.tavro.example/ios/privacy_policy_app.html",)"
    R"("android_terms_url":"https://policy.tavro.example/terms_of_use_app.html",)"
    R"("ios_terms_url":"https://policy.tavro.example/ios/terms_of_use_app.html",)"
    R"("click_btn_sound":"Button - Click","audio_controller_debug":false,"audio_standard_lang":30,)"
    R"("audio_groups":[{"isMusicLike":false,"isSoloGroup":false,"volume_multiplier":0.8},)"
    R"({"isMusicLike":false,"isSoloGroup":false,"volume_multiplier":1},)"
    R"({"isMusicLike":true,"isSoloGroup":true,"volume_multiplier":0.3}],)"
    R"("scene_loader_debug":false,"transition_duration":0.5,"first_scene_name":"MainMenu",)"
    R"("video_player_scene_name":"VideoPlayer","splash_video_path":"","transition_method":1,)"
    R"("available_languages":[10,30],"localized_local_storage":[],"locale_text_format":0,)"
    R"("localized_text_path":{"prefix":"LanguageText/Text","postfix":""},"asset_bundle_storage_enabled":false,)"
    R"("global_bundle_storage_path":"","custom_global_assets_version":4294967295,"asset_bundle_request_timeout":30,)"
    R"("asssetbundle_pathes":[],"interstitial_ad_startup_delay":true,"experimental_logic":false,)"
    R"("portrait_orientation_only":false,"static_awake_initialization":true,"locking_capture_aspects":false})";

TEST_F(TavroSettingsTest, ConstructorValuesAndFieldOrder) {
    TavroSettingsData data;
    EXPECT_EQ(Engine::JsonFields::ToJson(data), kDefaultsJson);
    // MUSIC selects the third group, the one the JSON text shows with both flags set and a
    // multiplier of 0.3.
    EXPECT_EQ(data.audio_groups[AudioGroupSettings::MUSIC], AudioGroupSettings(true, true, 0.3f));
    EXPECT_EQ(data.available_languages, (std::vector<Language>{Language::English, Language::Russian}));
}

TEST_F(TavroSettingsTest, AudioGroupDefaultNames) {
    struct Case {
        int32_t index;
        const char* name;
    };
    // Indexes outside the three named groups, negative ones included, get a name made from the
    // number. The smallest 32-bit value is there because it cannot be negated within its type.
    for (const Case& c : {Case{0, "FX"}, Case{1, "VOICE"}, Case{2, "MUSIC"}, Case{3, "Id 3"}, Case{-1, "Id -1"},
                          Case{INT32_MIN, "Id -2147483648"}})
        EXPECT_EQ(AudioGroupSettings::GetDefaultNameGroup(c.index), c.name);
}

TEST_F(TavroSettingsTest, ContentVersion) {
    struct Case {
        uint32_t custom;
        const char* appVersion;
        uint32_t number;
        const char* folder;
    };
    // The largest 32-bit value means no version of its own: number 1 and no folder, whatever the
    // application version. Zero takes the digits of the application version joined together, so
    // "ver 2.0.15" gives 2015, and falls back to 1 when there are no digits or the number does not
    // fit 32 bits. Other values are used as they are, up to 4294967294, one below the special
    // value.
    const Case cases[] = {
        {4294967295u, "1.2.3", 1, ""},
        {0, "1.2.3", 123, "123"},
        {0, "ver 2.0.15", 2015, "2015"},
        {0, "1.2.10", 1210, "1210"},
        {0, "", 1, "1"},
        {0, "beta", 1, "1"},
        {0, "4294967295", 4294967295u, "4294967295"},
        {0, "99999999999", 1, "1"},  // too large for 32 bits
        {7, "1.2.3", 7, "7"},
        {4294967294u, "1.2.3", 4294967294u, "4294967294"},
    };
    for (const auto& c : cases) {
        // The application version is process-wide state, so it is set again for each row, before
        // the version is asked for.
        Engine::Platform::SetVersion(c.appVersion);
        TavroSettingsData data;
        data.custom_global_assets_version = c.custom;
        EXPECT_EQ(data.global_assets_version(), c.number) << c.custom << " " << c.appVersion;
        EXPECT_EQ(data.global_assets_version_folder(), c.folder) << c.custom << " " << c.appVersion;
    }
}

TEST_F(TavroSettingsTest, MissingAssetGivesConstructorValuesSilently) {
    TavroSettingsData& settings = TavroSettings::settings();
    EXPECT_EQ(Engine::JsonFields::ToJson(settings), kDefaultsJson);
    EXPECT_EQ(&TavroSettings::settings(), &settings);  // kept for the run
    EXPECT_TRUE(log->Entries().empty());
    // The guard stays open because static_awake_initialization is true by default.
    EXPECT_TRUE(AwakeStatic::enabled);
}

TEST_F(TavroSettingsTest, StoredAssetOverridesOnlyItsMembers) {
    // Arrays in the asset replace the default ones instead of being merged: three audio groups
    // become one and two languages become one. The member with an unknown name is skipped without
    // a log entry.
    WriteDataAsset("ProjectSettings", R"({"first_scene_name":"Garage","transition_duration":1.25,)"
                                      R"("available_languages":[10],"audio_groups":[{"isMusicLike":true}],)"
                                      R"("unknown_member":5,"custom_global_assets_version":0})");
    TavroSettingsData& settings = TavroSettings::settings();
    EXPECT_EQ(settings.first_scene_name, "Garage");
    EXPECT_FLOAT_EQ(settings.transition_duration, 1.25f);
    EXPECT_EQ(settings.available_languages, (std::vector<Language>{Language::English}));
    ASSERT_EQ(settings.audio_groups.size(), 1u);
    // Members left out of a stored group are false and zero. They are not taken from the default
    // group at the same index, whose multiplier is 0.8.
    EXPECT_EQ(settings.audio_groups[0], AudioGroupSettings(true, false, 0.0f));
    // The digits of 0.1.0 joined are 010, which as a number is 10, so the folder name has no
    // leading zero.
    EXPECT_EQ(settings.global_assets_version_folder(), "10");  // the application version 0.1.0
    EXPECT_EQ(settings.video_player_scene_name, "VideoPlayer");
    EXPECT_EQ(settings.click_btn_sound, "Button - Click");
    EXPECT_TRUE(settings.static_awake_initialization);
    // The object behind the reference is of the derived container type, so code that needs that
    // type can reach it by a cast.
    EXPECT_NE(dynamic_cast<Tavro::Linker::ProjectSettingsContainer*>(&settings), nullptr);
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(TavroSettingsTest, UnreadableAssetLogsOneErrorAndStartsWithConstructorValues) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", R"({"first_scene_name":"Gar)"},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\x01", 11)},
        {"not an object", "[1,2,3]"},
        {"null", "null"},
    };
    for (const auto& c : cases) {
        // Loaded settings are kept, so each case must first drop them, unload the resources and
        // empty the log. Otherwise a later case would be judged by the settings and the log entry
        // of an earlier one.
        TavroSettings::ResetForTests();
        Engine::Resources::UnloadAll();
        log->Clear();
        WriteDataAsset("ProjectSettings", c.bytes);
        TavroSettingsData& settings = TavroSettings::settings();
        EXPECT_EQ(Engine::JsonFields::ToJson(settings), kDefaultsJson) << c.name;
        EXPECT_TRUE(AwakeStatic::enabled) << c.name;
        auto entries = log->Entries();
        ASSERT_EQ(entries.size(), 1u) << c.name;
        EXPECT_EQ(entries[0].level, LogLevel::Error) << c.name;
        EXPECT_NE(entries[0].message.find("ProjectSettings.json"), std::string::npos) << entries[0].message;
        // Touching the settings again neither reloads nor logs again.
        (void)TavroSettings::settings();
        EXPECT_EQ(log->Entries().size(), 1u) << c.name;
    }
}

TEST_F(TavroSettingsTest, StartUpGuardFollowsTheAssetOnceLoaded) {
    WriteDataAsset("ProjectSettings", R"({"static_awake_initialization":false})");
    // Serves only as a type to name in the guard's call.
    struct PauseManager {};
    // Before the asset is touched the guard passes, whatever the asset says.
    EXPECT_NO_THROW(AwakeStatic::Done(typeid(PauseManager)));
    // This first access loads the asset and closes the guard as a side effect, so it has to come
    // before the check of AwakeStatic::enabled.
    EXPECT_FALSE(TavroSettings::settings().static_awake_initialization);
    EXPECT_FALSE(AwakeStatic::enabled);
    try {
        AwakeStatic::Done(typeid(PauseManager));
        // Adding a failure does not throw, so it is not swallowed by the handler below.
        ADD_FAILURE() << "the guard let a start-up method run";
    } catch (const std::exception& e) {
        // The exception is caught by its standard base so that both its exact type and its text
        // can be checked.
        EXPECT_NE(dynamic_cast<const AwakeStatic::SkipAwakeStatic*>(&e), nullptr);
        EXPECT_STREQ(e.what(), "by Tavro Settings.");
    }

    auto enabledAgain = std::make_unique<TavroSettingsData>();
    // The replacement takes over the object and updates the guard from it, here with the default
    // value true, so the guard opens again without any asset being read.
    TavroSettings::ReplaceForTests(std::move(enabledAgain));
    EXPECT_TRUE(AwakeStatic::enabled);
    EXPECT_NO_THROW(AwakeStatic::Done(typeid(PauseManager)));
}

TEST_F(TavroSettingsTest, AllowedAssetBundlesAndUnlockFlag) {
    auto data = std::make_unique<TavroSettingsData>();
    data->asset_bundle_storage_enabled = true;
    TavroSettings::ReplaceForTests(std::move(data));
    EXPECT_TRUE(TavroSettings::AllowedAssetBundles());
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::Editor);
    // The storage flag is still true here; in the editor it alone is not enough.
    EXPECT_FALSE(TavroSettings::AllowedAssetBundles());  // the editor switch is never set here
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::Android);
    EXPECT_TRUE(TavroSettings::AllowedAssetBundles());
    // Changes the live settings through the returned reference. The next answer follows at once,
    // so it is worked out on each call and not remembered.
    TavroSettings::settings().asset_bundle_storage_enabled = false;
    EXPECT_FALSE(TavroSettings::AllowedAssetBundles());

    EXPECT_FALSE(TavroSettings::isUnlockedProgress);
    TavroSettings::ToggleUnlockProgressInHiddenMenu(true);
    EXPECT_TRUE(TavroSettings::isUnlockedProgress);
    // A reset also clears the unlock flag, which is static and would otherwise carry over into
    // later tests.
    TavroSettings::ResetForTests();
    EXPECT_FALSE(TavroSettings::isUnlockedProgress);
}

// Only a missing asset is silent: anything else in its place is an error naming the file.
TEST_F(TavroSettingsTest, AFolderInPlaceOfTheAssetIsLoggedByPath) {
    const auto path = root / "content" / "data" / "ProjectSettings.json";
    // Creating a child makes the asset's own path a folder, so something exists there that cannot
    // be read as a file.
    std::filesystem::create_directories(path / "inside");
    TavroSettingsData& settings = TavroSettings::settings();
    EXPECT_EQ(Engine::JsonFields::ToJson(settings), kDefaultsJson);
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].level, LogLevel::Error);
    EXPECT_NE(log->Entries()[0].message.find(path.string()), std::string::npos) << log->Entries()[0].message;
}

TEST_F(TavroSettingsTest, AnAssetWithoutReadPermissionIsLoggedByPath) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
    const auto path = WriteDataAsset("ProjectSettings", R"({"first_scene_name":"Garage"})");
    // The permissions are taken away only after the file is written. Its content names "Garage",
    // so getting "MainMenu" below shows that nothing was read from it.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_EQ(TavroSettings::settings().first_scene_name, "MainMenu");
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].level, LogLevel::Error);
    EXPECT_NE(log->Entries()[0].message.find(path.string()), std::string::npos) << log->Entries()[0].message;
}

TEST_F(TavroSettingsTest, WrongTypedMembersKeepTheirDefaultsAndAreNamed) {
    // Each wrong value sits beside good ones: text for a number, text inside a list of numbers,
    // and a boolean for a number inside a group.
    WriteDataAsset("ProjectSettings", R"({"first_scene_name":"Garage","transition_duration":"slow",)"
                                      R"("available_languages":[10,"en"],)"
                                      R"("audio_groups":[{"volume_multiplier":true}]})");
    TavroSettingsData& settings = TavroSettings::settings();
    EXPECT_EQ(settings.first_scene_name, "Garage");
    EXPECT_FLOAT_EQ(settings.transition_duration, 0.5f);
    auto errors = log->Entries(LogLevel::Error);
    // All wrong members are gathered into a single error instead of one each.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("ProjectSettings.json"), std::string::npos) << errors[0].message;
    // The names follow the declaration order of the settings, not the order in the asset, where
    // transition_duration comes first. List elements are given by index from 0, so "en", the
    // second language, is available_languages[1].
    EXPECT_NE(errors[0].message.find("audio_groups[0].volume_multiplier, transition_duration, available_languages[1]"),
              std::string::npos)
        << errors[0].message;
}

}  // namespace
