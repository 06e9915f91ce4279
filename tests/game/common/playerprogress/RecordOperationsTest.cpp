/*
 * Exercises the operations of the records inside PlayerProgressSE: graphic settings, map records,
 * unlocked maps and vehicles, and the daily quest data. A table drives most of it: each case loads
 * a starting document, runs an action with its own checks, and compares the JSON of one record
 * with an expected text. Comparing the text shows what a getter cannot, such as entry order,
 * leftover duplicates and entries added by a look-up. Two separate tests cover the settings event
 * and reset moments that cannot be parsed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Log.h"
#include "game/common/playerprogress/PlayerProgressSE.h"

using Engine::DateTime;
using Engine::JsonFields;
using Game::Scripts::Common::PlayerProgress::PlayerProgressSE;
using Game::Scripts::Maps::Data::Serialized::MapRecordsSaveData;
using Game::Scripts::Settings::SettingEnum;

namespace {

using Part = std::function<std::string(PlayerProgressSE&)>;
// Each of these writes a single record, which keeps unrelated members out of a case's expected
// text. They must stay above kCases: objects in one source file are initialised in order of
// definition, and the table copies these functions while it is being built.
const Part kGraphics = [](PlayerProgressSE& p) { return JsonFields::ToJson(p.GraphicSettings); };
const Part kMaps = [](PlayerProgressSE& p) { return JsonFields::ToJson(p.MapRecords); };
const Part kUnlockedMaps = [](PlayerProgressSE& p) { return JsonFields::ToJson(p.UnlockedMaps); };
const Part kVehicles = [](PlayerProgressSE& p) { return JsonFields::ToJson(p.UnlockedVehicles); };
const Part kDaily = [](PlayerProgressSE& p) { return JsonFields::ToJson(p.DailyQuestsSaveData); };

// One row of the table. The action may hold expectations of its own, checked while it runs; the
// text comparison then covers the state it leaves behind.
struct OperationCase {
    const char* name;
    const char* start;  // the stored document the case starts from
    // Receives the freshly loaded progress and may change it freely, as no other case sees the
    // same object.
    std::function<void(PlayerProgressSE&)> act;
    Part part;
    const char* expected;  // the part's text afterwards
};

const OperationCase kCases[] = {
    {"GetSetting of a key never set", "{}",
     [](PlayerProgressSE& p) {
         // A missing key gives 0, or the caller's fallback when there is one. The empty list
         // expected afterwards shows that reading adds no entry.
         EXPECT_EQ(p.GraphicSettings.GetSetting(SettingEnum::Bloom), 0);
         EXPECT_EQ(p.GraphicSettings.GetSetting(SettingEnum::Bloom, 7), 7);
         EXPECT_FALSE(p.GraphicSettings.IsExist(SettingEnum::Bloom));
     },
     kGraphics, R"({"_settings":[]})"},
    {"SetSetting twice with the same key and value leaves one entry", "{}",
     [](PlayerProgressSE& p) {
         p.GraphicSettings.SetSetting(SettingEnum::AdaptiveFramerate, 1);
         p.GraphicSettings.SetSetting(SettingEnum::AdaptiveFramerate, 1);
         EXPECT_TRUE(p.GraphicSettings.IsExist(SettingEnum::AdaptiveFramerate));
     },
     kGraphics, R"({"_settings":[{"Setting":768,"Value":1}]})"},
    {"new keys go last, known keys change in place", "{}",
     [](PlayerProgressSE& p) {
         // GlobalQuality (1025) is appended with 2, ShaderQuality (16) is appended with 1, and
         // then 1025 changes to 0 in its first position. The fallback of 9 would show up if the
         // key had been lost.
         p.GraphicSettings.SetSetting(SettingEnum::GlobalQuality, 2);
         p.GraphicSettings.SetSetting(SettingEnum::ShaderQuality, 1);
         p.GraphicSettings.SetSetting(SettingEnum::GlobalQuality, 0);
         EXPECT_EQ(p.GraphicSettings.GetSetting(SettingEnum::GlobalQuality, 9), 0);
     },
     kGraphics, R"({"_settings":[{"Setting":1025,"Value":0},{"Setting":16,"Value":1}]})"},
    {"a stored duplicate key: the first entry is read and written",
     R"({"GraphicSettings":{"_settings":[{"Setting":32,"Value":1},{"Setting":32,"Value":3}]}})",
     [](PlayerProgressSE& p) {
         // Loading keeps both entries for 32. Reading and setting both stop at the first match, so
         // 1 becomes 5 and the second entry keeps its 3.
         EXPECT_EQ(p.GraphicSettings.GetSetting(SettingEnum::ShadowQuality), 1);
         p.GraphicSettings.SetSetting(SettingEnum::ShadowQuality, 5);
     },
     kGraphics, R"({"_settings":[{"Setting":32,"Value":5},{"Setting":32,"Value":3}]})"},

    {"looking up a map without records adds a zeroed entry", "{}",
     [](PlayerProgressSE& p) {
         auto entry = p.MapRecords.GetMapRecordsOrEmpty("Level_1");
         // ASSERT_NE returns from this lambda only. The case's text comparison still runs after a
         // failure here.
         ASSERT_NE(entry, nullptr);
         EXPECT_EQ(entry->SceneName, "Level_1");
         EXPECT_EQ(entry->MaxScore, 0);
         // Comparing the pointers proves that the list hands out the stored entry itself, so an
         // edit through the pointer changes the record directly.
         EXPECT_EQ(p.MapRecords.GetMapRecordsOrEmpty("Level_1"), entry);  // found, not added again
     },
     kMaps, R"({"_saves":[{"SceneName":"Level_1","MaxScore":0,"MaxDrift":0,"MaxSpeed":0}]})"},
    {"SetMapRecords moves the scene's entry to the end", "{}",
     [](PlayerProgressSE& p) {
         // The pointer stays usable while Level_2 is added, because it shares ownership of the
         // entry. SetMapRecords then removes Level_1 and appends it, turning the order Level_1,
         // Level_2 into Level_2, Level_1.
         auto first = p.MapRecords.GetMapRecordsOrEmpty("Level_1");
         p.MapRecords.GetMapRecordsOrEmpty("Level_2");
         first->MaxScore = 900;
         first->MaxDrift = 12;
         p.MapRecords.SetMapRecords("Level_1", first);
     },
     kMaps,
     R"({"_saves":[{"SceneName":"Level_2","MaxScore":0,"MaxDrift":0,"MaxSpeed":0},)"
     R"({"SceneName":"Level_1","MaxScore":900,"MaxDrift":12,"MaxSpeed":0}]})"},
    {"SetMapRecords with no record changes nothing",
     R"({"MapRecords":{"_saves":[{"SceneName":"Level_1","MaxScore":5,"MaxDrift":0,"MaxSpeed":0}]}})",
     [](PlayerProgressSE& p) { p.MapRecords.SetMapRecords("Level_1", nullptr); }, kMaps,
     R"({"_saves":[{"SceneName":"Level_1","MaxScore":5,"MaxDrift":0,"MaxSpeed":0}]})"},
    {"SetMapRecords of a scene without an entry appends the record", "{}",
     [](PlayerProgressSE& p) {
         // Built outside the list, so the caller has to fill in SceneName. The look-up afterwards
         // returns the same pointer, which shows that the record was stored and not copied.
         auto record = std::make_shared<MapRecordsSaveData>();
         record->SceneName = "Level_4";
         record->MaxSpeed = 250;
         p.MapRecords.SetMapRecords("Level_4", record);
         EXPECT_EQ(p.MapRecords.GetMapRecordsOrEmpty("Level_4"), record);
     },
     kMaps, R"({"_saves":[{"SceneName":"Level_4","MaxScore":0,"MaxDrift":0,"MaxSpeed":250}]})"},
    {"stored duplicates of a scene: the first is found, a set leaves one",
     R"({"MapRecords":{"_saves":[{"SceneName":"A","MaxScore":1,"MaxDrift":0,"MaxSpeed":0},)"
     R"({"SceneName":"B","MaxScore":7,"MaxDrift":0,"MaxSpeed":0},)"
     R"({"SceneName":"A","MaxScore":2,"MaxDrift":0,"MaxSpeed":0}]}})",
     [](PlayerProgressSE& p) {
         // The list starts as A=1, B=7, A=2. The look-up finds the first A and raises it to 3; the
         // set drops both A entries and appends the given one, leaving B=7, A=3.
         auto entry = p.MapRecords.GetMapRecordsOrEmpty("A");
         EXPECT_EQ(entry->MaxScore, 1);
         entry->MaxScore = 3;
         p.MapRecords.SetMapRecords("A", entry);
     },
     kMaps,
     R"({"_saves":[{"SceneName":"B","MaxScore":7,"MaxDrift":0,"MaxSpeed":0},)"
     R"({"SceneName":"A","MaxScore":3,"MaxDrift":0,"MaxSpeed":0}]})"},

    {"unlocking the same map twice keeps one element; names are case-sensitive", "{}",
     [](PlayerProgressSE& p) {
         p.UnlockedMaps.SetUnlocked("Level_2");
         p.UnlockedMaps.SetUnlocked("Level_2");
         EXPECT_TRUE(p.UnlockedMaps.IsUnlocked("Level_2"));
         EXPECT_FALSE(p.UnlockedMaps.IsUnlocked("level_2"));
     },
     kUnlockedMaps, R"({"_unlockedElements":["Level_2"]})"},

    {"a rewarded count first makes a locked entry; unlocking keeps the count", "{}",
     [](PlayerProgressSE& p) {
         // The count creates a locked entry with 2 views, and SetUnlocked then flips the flag on
         // that same entry. Replacing the entry instead would lose the count.
         p.UnlockedVehicles.SetRewardedViewsCount("bike_01", 2);
         EXPECT_FALSE(p.UnlockedVehicles.IsUnlocked("bike_01"));
         EXPECT_EQ(p.UnlockedVehicles.GetRewardedViewsCount("bike_01"), 2);
         p.UnlockedVehicles.SetUnlocked("bike_01");
         EXPECT_TRUE(p.UnlockedVehicles.IsUnlocked("bike_01"));
         EXPECT_EQ(p.UnlockedVehicles.GetRewardedViewsCount("bike_01"), 2);
     },
     kVehicles, R"({"_unlockedElements":[{"VehicleID":"bike_01","Unlocked":true,"RewardedVideoCount":2}]})"},
    {"unlocking an unknown vehicle appends an unlocked entry with no views; ids are case-sensitive", "{}",
     [](PlayerProgressSE& p) {
         p.UnlockedVehicles.SetUnlocked("Bike_01");
         EXPECT_FALSE(p.UnlockedVehicles.IsUnlocked("bike_01"));
         // An unknown id gives 0 views without adding an entry; the expected text holds only
         // Bike_01.
         EXPECT_EQ(p.UnlockedVehicles.GetRewardedViewsCount("bike_01"), 0);
         // The reverse order of the earlier vehicle case: setting a count on an unlocked vehicle
         // must not lock it again.
         p.UnlockedVehicles.SetRewardedViewsCount("Bike_01", 4);
     },
     kVehicles, R"({"_unlockedElements":[{"VehicleID":"Bike_01","Unlocked":true,"RewardedVideoCount":4}]})"},

    {"Clear goes back to the minimum moment and no quests",
     R"({"DailyQuestsSaveData":{"_resetDateTime":"03/08/2025 00:00:00",)"
     R"("QuestsSave":{"_save":[{"ID":26,"CurrentScore":4,"Claimed":false}]}}})",
     [](PlayerProgressSE& p) {
         // Clear has to empty both halves of the record, the moment and the quest list, so the
         // starting document fills both.
         p.DailyQuestsSaveData.Clear();
         EXPECT_EQ(p.DailyQuestsSaveData.ResetDateTime(), DateTime::MinValue);
     },
     kDaily, R"({"_resetDateTime":"01/01/0001 00:00:00","QuestsSave":{"_save":[]}})"},
    {"a set reset moment is written in the invariant form and reads back", "{}",
     [](PlayerProgressSE& p) {
         // Day and month differ so that a swap would show: 7 March is written month first and
         // zero-padded as 03/07/2025.
         p.DailyQuestsSaveData.SetResetDateTime(DateTime(2025, 3, 7));
         EXPECT_EQ(p.DailyQuestsSaveData.ResetDateTime(), DateTime(2025, 3, 7));
     },
     kDaily, R"({"_resetDateTime":"03/07/2025 00:00:00","QuestsSave":{"_save":[]}})"},
};

TEST(RecordOperationsTest, Cases) {
    // Each row gets its own progress object, so rows do not depend on one another and can be added
    // in any position.
    for (const auto& c : kCases) {
        // Adds the row's name to failures raised inside the action as well, where the line number
        // alone would not say which step of the loop was running.
        SCOPED_TRACE(c.name);
        auto progress = JsonFields::FromJson<PlayerProgressSE>(c.start);
        c.act(progress);
        EXPECT_EQ(c.part(progress), c.expected);
    }
}

// Graphic settings raise their event even when the value stays the same, unlike the volume values,
// which stay silent when set to an equal value.
TEST(RecordOperationsTest, SettingsChangedIsRaisedOnEveryCall) {
    PlayerProgressSE progress;
    std::vector<std::pair<SettingEnum, int32_t>> raised;
    // The listener reads the setting back while the event is running, so a setter that raised
    // first and stored afterwards would fail here.
    progress.GraphicSettings.OnSettingsChanged += [&](SettingEnum key, int32_t value) {
        EXPECT_EQ(progress.GraphicSettings.GetSetting(key), value);  // stored before the event
        raised.emplace_back(key, value);
    };
    progress.GraphicSettings.SetSetting(SettingEnum::AdaptiveFramerate, 1);
    progress.GraphicSettings.SetSetting(SettingEnum::AdaptiveFramerate, 1);
    // Sets a new key to 0, the value a missing key already reads as. The event must still come.
    progress.GraphicSettings.SetSetting(SettingEnum::ReduceTrafficLights, 0);
    EXPECT_EQ(raised, (std::vector<std::pair<SettingEnum, int32_t>>{{SettingEnum::AdaptiveFramerate, 1},
                                                                    {SettingEnum::AdaptiveFramerate, 1},
                                                                    {SettingEnum::ReduceTrafficLights, 0}}));
}

TEST(RecordOperationsTest, UnreadableResetMomentReadsAsTheMinimum) {
    // Each form is close to or far from the accepted one in its own way: no zero padding, year
    // first, a day that February does not have, or extra text after a complete moment.
    const char* unreadable[] = {
        "", "garbage", "3/8/2025 0:00:00", "2025-03-08 00:00:00", "02/30/2025 00:00:00", "03/08/2025 00:00:00 PM"};
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        // Opened anew for each text and before the load, so a warning from an earlier text cannot
        // satisfy the check and one logged during loading is not missed.
        Engine::ScopedLogCapture log;
        // The text is pasted between the quotes without escaping, so entries in the list must not
        // contain quotes or backslashes.
        auto progress = JsonFields::FromJson<PlayerProgressSE>(
            std::string(R"({"DailyQuestsSaveData":{"_resetDateTime":)") + '"' + text + "\"}}");
        // Read before the log is checked, so that the warning is found whether it comes from the
        // load or from this call.
        EXPECT_EQ(progress.DailyQuestsSaveData.ResetDateTime(), DateTime::MinValue);
        EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning, "unreadable reset moment"));
    }
}

}  // namespace
