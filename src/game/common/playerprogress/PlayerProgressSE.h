/*
 * Gathers the player's selections, settings, records and unlocks into one document with a default
 * for a new player. Fields passes the members to a visitor by name, and the nested parts shown
 * with a Fields of their own list their members in the same way. PlayerProgressService converts
 * the whole to and from JSON through this list.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/common/playerprogress/AudioSettingsSE.h"
#include "game/common/playerprogress/ControlSettingsSE.h"
#include "game/common/playerprogress/DailyQuestsSaveDataSE.h"
#include "game/common/playerprogress/GameSettingsSE.h"
#include "game/common/playerprogress/GraphicSettingsSE.h"
#include "game/common/playerprogress/MapRecordsSE.h"
#include "game/common/playerprogress/MoneyAnalyticsSE.h"
#include "game/common/playerprogress/RaceSettingsSE.h"
#include "game/common/playerprogress/UnlockedMapsSE.h"
#include "game/common/playerprogress/UnlockedVehiclesSE.h"
#include "game/observable/SerializableObservableValue.h"

namespace Game::Scripts::Common::PlayerProgress {

// The player-progress document: everything remembered about the player but the wallet and the inventory.
struct PlayerProgressSE {
    int32_t Version = 0;
    std::string SelectedBike;  // vehicle config id
    std::string SelectedMap;   // map scene name
    // No name until the player sets one; "" is a name that was set empty.
    Observable::SerializableObservableValue<std::optional<std::string>> PlayerNamePhoton{std::nullopt};
    // Starts with no entries, so a lookup gives the caller's default, or 0, until a key is set.
    GraphicSettingsSE GraphicSettings;
    ControlSettingsSE ControlSettings;
    GameSettingsSE GameSettings;
    AudioSettingsSE AudioSettings;
    // Holds its entries by shared pointer, so a copy of this document would refer to the same map
    // records.
    MapRecordsSE MapRecords;
    UnlockedMapsSE UnlockedMaps;
    UnlockedVehiclesSE UnlockedVehicles;
    MoneyAnalyticsSE MoneyAnalytics;
    bool IsVisitTrackFirstTime = false;
    // A new document starts at the minimum reset moment, which has already passed.
    DailyQuestsSaveDataSE DailyQuestsSaveData;
    RaceSettingsSE RaceSettings;
    bool IsMultiplayerPurchased = false;

    // A member left out here does not reach the visitor and so is neither saved nor loaded: a new
    // one needs a line here as well as its declaration. The names belong to the stored format, so
    // changing one separates it from values saved earlier.
    template <class V>
    void Fields(V& v) {
        v("Version", Version);
        v("SelectedBike", SelectedBike);
        v("SelectedMap", SelectedMap);
        v("PlayerNamePhoton", PlayerNamePhoton);
        v("GraphicSettings", GraphicSettings);
        v("ControlSettings", ControlSettings);
        v("GameSettings", GameSettings);
        v("AudioSettings", AudioSettings);
        v("MapRecords", MapRecords);
        v("UnlockedMaps", UnlockedMaps);
        v("UnlockedVehicles", UnlockedVehicles);
        v("MoneyAnalytics", MoneyAnalytics);
        v("IsVisitTrackFirstTime", IsVisitTrackFirstTime);
        v("DailyQuestsSaveData", DailyQuestsSaveData);
        v("RaceSettings", RaceSettings);
        v("IsMultiplayerPurchased", IsMultiplayerPurchased);
    }
};

}  // namespace Game::Scripts::Common::PlayerProgress
