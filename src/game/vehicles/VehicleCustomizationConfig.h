#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ScriptableObject.h"

namespace Game::Scripts::Vehicles {

class SpriteModelData;
class VehicleSkin;

struct VehicleCustomization {
    int32_t price = 0;
    SpriteModelData* m_data = nullptr;
};

// PENDING(ModuleAssets): the items' and skins' asset references are set by code; the data-asset form carries
// the id only.
class VehicleCustomizationConfig : public Engine::ScriptableObject {
public:
    int32_t id() const { return m_idHash; }
    const std::string& stringId() const { return m_id; }
    void UpdateHash();
    void OnAfterDeserialize() { UpdateHash(); }

    // False with an empty result for an index outside the list.
    bool GetCustomization(int32_t index, VehicleCustomization& item) const;
    bool GetSkin(int32_t index, VehicleSkin*& skin) const;
    // The first skin whose id hash is the id's; false for an empty id.
    bool GetSkin(std::string_view id, VehicleSkin*& skin) const;

    template <class V>
    void Fields(V& v) {
        v("m_id", m_id);
    }

    std::string m_id;
    std::vector<VehicleCustomization> m_items;
    std::vector<VehicleSkin*> m_skins;
    int32_t m_idHash = 0;
};

}  // namespace Game::Scripts::Vehicles
