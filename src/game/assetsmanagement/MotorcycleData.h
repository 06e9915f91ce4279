#pragma once
#include <string>

#include "game/vehicles/VehicleConfigBase.h"

namespace Game::Scripts::AssetsManagement {

// One motorcycle of the garage: its id and the paths of its assets.
struct MotorcycleData {
    std::string Key;  // the id the progress document selects
    std::string GarageKey;
    std::string RaceKey;  // also the networked template's name online
    std::string PreviewSpriteKey;
    // The configuration asset, saved by its name.
    std::string ConfigName;
    std::string PreviewName;

    // The configuration asset named ConfigName, or null.
    Vehicles::VehicleConfigBase* Config() const;

    template <class V>
    void Fields(V& v) {
        v("Key", Key);
        v("GarageKey", GarageKey);
        v("RaceKey", RaceKey);
        v("PreviewSpriteKey", PreviewSpriteKey);
        v("Config", ConfigName);
        v("PreviewName", PreviewName);
    }
};

}  // namespace Game::Scripts::AssetsManagement
