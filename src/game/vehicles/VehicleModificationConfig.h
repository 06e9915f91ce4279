/*
 * Describes upgrades in three levels: a config holds entries, an entry holds the ordered stages of
 * one modification type, and a stage holds a price and an operation on a base figure. A caller
 * picks an entry by index or type, copies a stage out of it with GetModification, and passes the
 * base figure to EvaluateValue. The config's integer id is a cached hash of its text id, refreshed
 * by UpdateHash.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ScriptableObject.h"

namespace Game::Scripts::Vehicles {

enum class VehicleModificationType : int32_t { EnginePower = 0, BrakeForce = 1, MaxSpeed = 2, TurningSpeed = 3, Clearence = 4 };
enum class OperationType : int32_t { Add = 0, Multiply = 1, Set = 2 };

// One stage of a modification.
struct VehicleModification {
    int32_t price = 0;
    // Off by default, unlike the stages built from a price list, which are all purchasable.
    bool m_canBePurchased = false;
    OperationType m_modifyType = OperationType::Add;
    float m_value = 0.0f;

    // Nothing here enforces this flag: GetModification and EvaluateValue work on a stage whatever
    // it says.
    bool canBePurchased() const { return m_canBePurchased; }
    float EvaluateValue(float base) const;

    template <class V>
    void Fields(V& v) {
        v("price", price);
        v("m_canBePurchased", m_canBePurchased);
        v("m_modifyType", m_modifyType);
        v("m_value", m_value);
    }
};

class VehicleModificationEntry {
public:
    VehicleModificationEntry() = default;
    // One purchasable stage per price, adding 0.
    explicit VehicleModificationEntry(const std::vector<int32_t>& prices);
    // Takes the list by value and moves it in, so a caller passing a temporary avoids a copy. The
    // type stays EnginePower until set.
    explicit VehicleModificationEntry(std::vector<VehicleModification> items) : m_items(std::move(items)) {}

    VehicleModificationType type() const { return m_type; }
    // Valid stage indices run from 0 to stageCount() - 1.
    int32_t stageCount() const { return static_cast<int32_t>(m_items.size()); }
    // False with an empty stage for an index outside the stages.
    bool GetModification(int32_t index, VehicleModification& stage) const;

    template <class V>
    void Fields(V& v) {
        v("m_type", m_type);
        v("m_items", m_items);
    }

    VehicleModificationType m_type = VehicleModificationType::EnginePower;
    std::vector<VehicleModification> m_items;
};

class VehicleModificationConfig : public Engine::ScriptableObject {
public:
    int32_t id() const { return m_idHash; }
    const std::string& stringId() const { return m_id; }
    void UpdateHash();
    void OnAfterDeserialize() { UpdateHash(); }

    // Null outside the entries.
    const VehicleModificationEntry* GetModificationEntry(int32_t index) const;
    // The first entry of the type, or null.
    const VehicleModificationEntry* GetModificationEntry(VehicleModificationType type) const;

    template <class V>
    void Fields(V& v) {
        v("m_id", m_id);
        v("m_modifications", m_modifications);
    }

    std::string m_id;
    std::vector<VehicleModificationEntry> m_modifications;
    // Derived from m_id and not passed to Fields, so UpdateHash must run after any change of m_id.
    int32_t m_idHash = 0;
};

}  // namespace Game::Scripts::Vehicles
