/*
 * Pins the saved form of the player's progress: the JSON text a PlayerProgressSE writes, the
 * values it reads back, and how loading treats defaults, gaps and listeners. Two whole documents
 * serve as references, one for a fresh object and one with the records filled in, and JsonFields
 * turns objects into text and back. Most checks compare complete strings, so member order, number
 * format and spacing count as much as the values. A change that alters the text breaks these
 * tests, which warns that existing saves may read differently.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/io/JsonFields.h"
#include "game/common/playerprogress/PlayerProgressSE.h"

using Engine::DateTime;
using Engine::JsonFields;
using Game::Scripts::Common::SpeedUnits;
using Game::Scripts::Common::PlayerProgress::PlayerProgressSE;
using Game::Scripts::Settings::SettingEnum;

namespace {

// Compact JSON without whitespace, compared character by character. Whole floats are written
// without a fraction, so a volume of 1.0f appears as 1, and an absent player name appears as an
// empty string. The two TrafficMultiplier members have different defaults: 0.5 in GameSettings and
// 1 in RaceSettings.
const std::string kDefaultDocument =
    R"({"Version":0,"SelectedBike":"","SelectedMap":"","PlayerNamePhoton":{"_value":""},)"
    R"("GraphicSettings":{"_settings":[]},"ControlSettings":{"GyroSensitivity":1},)"
    R"("GameSettings":{"TrafficMultiplier":0.5,"CameraRaceView":0,"SpeedUnits":0,"SteeringType":{"_value":1},)"
    R"("IsSteeringSelectedFirstTime":false,"ReversedTraffic":false},)"
    R"("AudioSettings":{"VolumeFX":{"_value":1},"VolumeMusic":{"_value":1}},"MapRecords":{"_saves":[]},)"
    R"("UnlockedMaps":{"_unlockedElements":[]},"UnlockedVehicles":{"_unlockedElements":[]},)"
    R"("MoneyAnalytics":{"TotalEarnings":0},"IsVisitTrackFirstTime":false,)"
    R"("DailyQuestsSaveData":{"_resetDateTime":"01/01/0001 00:00:00","QuestsSave":{"_save":[]}},)"
    R"("RaceSettings":{"TrafficMultiplier":1,"ReversedTraffic":false},"IsMultiplayerPurchased":false})";

// A stored document with every record populated, in the exact form the game writes.
const std::string kStoredDocument =
    R"({"Version":0,"SelectedBike":"bike_02","SelectedMap":"Level_3","PlayerNamePhoton":{"_value":"Rider"},)"
    R"("GraphicSettings":{"_settings":[{"Setting":1025,"Value":2},{"Setting":768,"Value":0}]},)"
    R"("ControlSettings":{"GyroSensitivity":1.25},)"
    R"("GameSettings":{"TrafficMultiplier":0.75,"CameraRaceView":2,"SpeedUnits":1,"SteeringType":{"_value":0},)"
    R"("IsSteeringSelectedFirstTime":true,"ReversedTraffic":true},)"
    R"("AudioSettings":{"VolumeFX":{"_value":0.25},"VolumeMusic":{"_value":0}},)"
    R"("MapRecords":{"_saves":[{"SceneName":"Level_1","MaxScore":1200,"MaxDrift":35,"MaxSpeed":210}]},)"
    R"("UnlockedMaps":{"_unlockedElements":["Level_2","Level_3"]},)"
    R"("UnlockedVehicles":{"_unlockedElements":[{"VehicleID":"bike_02","Unlocked":true,"RewardedVideoCount":3},)"
    R"({"VehicleID":"bike_05","Unlocked":false,"RewardedVideoCount":1}]},)"
    R"("MoneyAnalytics":{"TotalEarnings":5400},"IsVisitTrackFirstTime":true,)"
    R"("DailyQuestsSaveData":{"_resetDateTime":"03/08/2025 00:00:00",)"
    R"("QuestsSave":{"_save":[{"ID":26,"CurrentScore":4,"Claimed":false},{"ID":3,"CurrentScore":10,"Claimed":true}]}},)"
    R"("RaceSettings":{"TrafficMultiplier":2,"ReversedTraffic":true},"IsMultiplayerPurchased":true})";

// Checks the text first and the key order second. The order check repeats part of the first, but
// on failure it lists the top-level names, which is easier to read than two long strings.
TEST(PlayerProgressSETest, DefaultDocumentText) {
    PlayerProgressSE progress;
    EXPECT_EQ(JsonFields::ToJson(progress), kDefaultDocument);

    // The expected top-level order. A new member of the record has to be added here and in
    // kDefaultDocument at the same position.
    const std::vector<std::string> keys = {
        "Version",
        "SelectedBike",
        "SelectedMap",
        "PlayerNamePhoton",
        "GraphicSettings",
        "ControlSettings",
        "GameSettings",
        "AudioSettings",
        "MapRecords",
        "UnlockedMaps",
        "UnlockedVehicles",
        "MoneyAnalytics",
        "IsVisitTrackFirstTime",
        "DailyQuestsSaveData",
        "RaceSettings",
        "IsMultiplayerPurchased",
    };
    // ordered_json keeps members in the order they were parsed. The plain nlohmann::json type
    // sorts its keys, which would hide a wrong order.
    const auto document = nlohmann::ordered_json::parse(JsonFields::ToJson(progress));
    std::vector<std::string> written;
    for (const auto& [key, value] : document.items()) written.push_back(key);
    EXPECT_EQ(written, keys);
}

TEST(PlayerProgressSETest, DefaultsBeforeAnySave) {
    PlayerProgressSE progress;
    EXPECT_FALSE(progress.PlayerNamePhoton.Value().has_value());  // no name, written as ""
    EXPECT_EQ(progress.GameSettings.SpeedUnits, SpeedUnits::KPH);
    EXPECT_EQ(progress.GameSettings.SteeringType.Value(), 1);
    EXPECT_EQ(progress.AudioSettings.VolumeFX.Value(), 1.0f);
    EXPECT_EQ(progress.DailyQuestsSaveData.ResetDateTime(), DateTime::MinValue);
}

// Reads the full document, writes it again and then samples the values, because equal text alone
// would not show that each value reached the right member.
TEST(PlayerProgressSETest, StoredDocumentReadsBackAndWritesTheSameText) {
    auto progress = JsonFields::FromJson<PlayerProgressSE>(kStoredDocument);
    // Compared before the look-ups below, since a map look-up can add an entry. The fractions used
    // (1.25, 0.75, 0.25) are exact in binary, so no rounding can disturb the text.
    EXPECT_EQ(JsonFields::ToJson(progress), kStoredDocument);

    EXPECT_EQ(progress.SelectedBike, "bike_02");
    EXPECT_EQ(progress.SelectedMap, "Level_3");
    EXPECT_EQ(progress.PlayerNamePhoton.Value(), std::optional<std::string>("Rider"));
    EXPECT_EQ(progress.GraphicSettings.GetSetting(SettingEnum::GlobalQuality), 2);
    EXPECT_TRUE(progress.GraphicSettings.IsExist(SettingEnum::AdaptiveFramerate));
    // The stored value is 0, which is also what a missing key gives without a fallback. Passing 1
    // as the fallback tells the two apart: 0 can only come from the stored entry.
    EXPECT_EQ(progress.GraphicSettings.GetSetting(SettingEnum::AdaptiveFramerate, 1), 0);
    EXPECT_EQ(progress.ControlSettings.GyroSensitivity, 1.25f);
    EXPECT_EQ(progress.GameSettings.TrafficMultiplier, 0.75f);
    EXPECT_EQ(progress.GameSettings.CameraRaceView, 2);
    EXPECT_EQ(progress.GameSettings.SpeedUnits, SpeedUnits::MPH);
    EXPECT_EQ(progress.GameSettings.SteeringType.Value(), 0);
    EXPECT_TRUE(progress.GameSettings.IsSteeringSelectedFirstTime);
    EXPECT_TRUE(progress.GameSettings.ReversedTraffic);
    EXPECT_EQ(progress.AudioSettings.VolumeFX.Value(), 0.25f);
    EXPECT_EQ(progress.AudioSettings.VolumeMusic.Value(), 0.0f);
    EXPECT_TRUE(progress.UnlockedMaps.IsUnlocked("Level_3"));
    EXPECT_FALSE(progress.UnlockedMaps.IsUnlocked("Level_1"));
    EXPECT_TRUE(progress.UnlockedVehicles.IsUnlocked("bike_02"));
    // bike_05 is stored as locked with one view, so the count must be readable without the vehicle
    // being unlocked.
    EXPECT_EQ(progress.UnlockedVehicles.GetRewardedViewsCount("bike_05"), 1);
    EXPECT_EQ(progress.MoneyAnalytics.TotalEarnings, 5400);
    EXPECT_TRUE(progress.IsVisitTrackFirstTime);
    // The stored text 03/08/2025 is month first: 8 March, not 3 August.
    EXPECT_EQ(progress.DailyQuestsSaveData.ResetDateTime(), DateTime(2025, 3, 8));
    EXPECT_EQ(progress.RaceSettings.TrafficMultiplier, 2.0f);
    EXPECT_TRUE(progress.RaceSettings.ReversedTraffic);
    EXPECT_TRUE(progress.IsMultiplayerPurchased);
    auto level1 = progress.MapRecords.GetMapRecordsOrEmpty("Level_1");
    EXPECT_EQ(level1->MaxScore, 1200);
    EXPECT_EQ(level1->MaxDrift, 35);
    EXPECT_EQ(level1->MaxSpeed, 210);
    EXPECT_EQ(JsonFields::ToJson(progress), kStoredDocument);  // the look-up found the entry, nothing was added
}

// Builds the state through setters instead of loading it, then requires that write, read and write
// again give identical text. The values are chosen to strain the text form: quotes, a non-ASCII
// letter and a float that is not exact in binary.
TEST(PlayerProgressSETest, DocumentChangedThroughItsOperationsRoundTrips) {
    PlayerProgressSE progress;
    // The quotes must be escaped on writing and restored on reading; otherwise they would end the
    // JSON string early.
    progress.SelectedBike = "bike \"07\"";
    progress.SelectedMap = "Level_3";
    progress.PlayerNamePhoton.SetValue("Jürgen");
    progress.GraphicSettings.SetSetting(SettingEnum::ShowFramerate, 1);
    progress.GameSettings.SteeringType.SetValue(2);
    progress.GameSettings.SpeedUnits = SpeedUnits::EngineUnit;
    // 0.1f has no exact binary form, so the writer must give enough digits for the reader to
    // arrive at the same float. The exact comparison after loading depends on that.
    progress.AudioSettings.VolumeMusic.SetValue(0.1f);
    // The look-up creates the Level_2 entry, since a new object has none, and SetMapRecords then
    // puts the edited entry back without leaving a second one.
    auto record = progress.MapRecords.GetMapRecordsOrEmpty("Level_2");
    record->MaxSpeed = 321;
    progress.MapRecords.SetMapRecords("Level_2", record);
    progress.UnlockedMaps.SetUnlocked("Level_2");
    // Setting a count for an unknown vehicle creates an entry that stays locked, which is why
    // IsUnlocked is expected to be false after loading.
    progress.UnlockedVehicles.SetRewardedViewsCount("bike_03", 2);
    progress.DailyQuestsSaveData.SetResetDateTime(DateTime(2025, 12, 31, 23, 59, 59));

    const std::string text = JsonFields::ToJson(progress);
    auto loaded = JsonFields::FromJson<PlayerProgressSE>(text);
    EXPECT_EQ(JsonFields::ToJson(loaded), text);
    EXPECT_EQ(loaded.SelectedBike, "bike \"07\"");
    EXPECT_EQ(loaded.PlayerNamePhoton.Value(), std::optional<std::string>("Jürgen"));
    EXPECT_EQ(loaded.GraphicSettings.GetSetting(SettingEnum::ShowFramerate), 1);
    EXPECT_EQ(loaded.GameSettings.SpeedUnits, SpeedUnits::EngineUnit);
    EXPECT_EQ(loaded.AudioSettings.VolumeMusic.Value(), 0.1f);
    EXPECT_EQ(loaded.MapRecords.GetMapRecordsOrEmpty("Level_2")->MaxSpeed, 321);
    EXPECT_EQ(loaded.UnlockedVehicles.GetRewardedViewsCount("bike_03"), 2);
    EXPECT_FALSE(loaded.UnlockedVehicles.IsUnlocked("bike_03"));
    EXPECT_EQ(loaded.DailyQuestsSaveData.ResetDateTime(), DateTime(2025, 12, 31, 23, 59, 59));
}

// Loading must fill values silently, so that listeners do not take a load for a player's change,
// and it must leave the subscriptions in place.
TEST(PlayerProgressSETest, LoadingRaisesNoEvents) {
    PlayerProgressSE progress;
    // One counter is shared by the five listeners, so a single comparison with 0 covers them
    // together.
    int raised = 0;
    progress.PlayerNamePhoton.OnValueChanged += [&](const std::optional<std::string>&) { ++raised; };
    progress.GameSettings.SteeringType.OnValueChanged += [&](int32_t) { ++raised; };
    progress.AudioSettings.VolumeFX.OnValueChanged += [&](float) { ++raised; };
    progress.AudioSettings.VolumeMusic.OnValueChanged += [&](float) { ++raised; };
    progress.GraphicSettings.OnSettingsChanged += [&](SettingEnum, int32_t) { ++raised; };

    // Overwrites the existing object. FromJson would return a new one without these listeners, and
    // the test would prove nothing. The stored values differ from the defaults, for example
    // VolumeFX goes from 1 to 0.25, so there are real changes that could have raised events.
    JsonFields::FromJsonOverwrite(kStoredDocument, progress);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(progress.AudioSettings.VolumeFX.Value(), 0.25f);
    EXPECT_EQ(progress.GameSettings.SteeringType.Value(), 0);

    // The load already left 0.25, and setting an equal value raises nothing. The next call goes
    // from 0.25 to 0.5 and is the first to count.
    progress.AudioSettings.VolumeFX.SetValue(0.25f);
    EXPECT_EQ(raised, 0);
    progress.AudioSettings.VolumeFX.SetValue(0.5f);
    EXPECT_EQ(raised, 1);  // the listeners survived the load
}

TEST(PlayerProgressSETest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // An empty object leaves each member at its default, so the result matches the text of a fresh
    // object.
    EXPECT_EQ(JsonFields::ToJson(JsonFields::FromJson<PlayerProgressSE>("{}")), kDefaultDocument);

    // Unknown members appear at both levels, Extra at the top and Bogus inside GameSettings.
    // GameSettings is only partly given: CameraRaceView becomes 1 while its siblings keep 0.5 and
    // 1, so a nested object is merged over its defaults and not replaced.
    auto progress = JsonFields::FromJson<PlayerProgressSE>(
        R"({"SelectedMap":"Level_3","Extra":[1,2],"GameSettings":{"Bogus":true,"CameraRaceView":1}})");
    EXPECT_EQ(progress.SelectedMap, "Level_3");
    EXPECT_EQ(progress.GameSettings.CameraRaceView, 1);
    EXPECT_EQ(progress.GameSettings.TrafficMultiplier, 0.5f);
    EXPECT_EQ(progress.GameSettings.SteeringType.Value(), 1);
    EXPECT_EQ(progress.RaceSettings.TrafficMultiplier, 1.0f);
}

}  // namespace
