/*
 * Applies upgrade stages to base figures and finds stages and entries by index or by type,
 * reporting a miss through false or null.
 */
#include "game/vehicles/VehicleModificationConfig.h"

#include "game/utils/IndexInRange.h"
#include "game/vehicles/StringId.h"

namespace Game::Scripts::Vehicles {
using Utils::IndexInRange;

// With a value of 1.5 and a base of 200, Add gives 201.5, Multiply 300 and Set 1.5.
float VehicleModification::EvaluateValue(float base) const {
    switch (m_modifyType) {
        case OperationType::Add: return m_value + base;
        case OperationType::Multiply: return m_value * base;
        case OperationType::Set: return m_value;
    }
    // Reached only when the stored number matches no enumerator; the base figure then stays
    // unchanged.
    return base;
}

// Leaves m_type at its EnginePower default, so an entry for another type needs it set afterwards.
VehicleModificationEntry::VehicleModificationEntry(const std::vector<int32_t>& prices) {
    m_items.reserve(prices.size());
    for (int32_t price : prices) m_items.push_back({price, true, OperationType::Add, 0.0f});
}

bool VehicleModificationEntry::GetModification(int32_t index, VehicleModification& stage) const {
    if (IndexInRange(m_items, index)) {
        stage = m_items[static_cast<size_t>(index)];
        return true;
    }
    stage = {};
    return false;
}

void VehicleModificationConfig::UpdateHash() { m_idHash = StringIdHash(m_id); }

const VehicleModificationEntry* VehicleModificationConfig::GetModificationEntry(int32_t index) const {
    return IndexInRange(m_modifications, index) ? &m_modifications[static_cast<size_t>(index)] : nullptr;
}

// A later entry with the same type is never returned. The pointer refers into m_modifications and
// can dangle when that vector changes.
const VehicleModificationEntry* VehicleModificationConfig::GetModificationEntry(VehicleModificationType type) const {
    for (const auto& entry : m_modifications)
        if (entry.m_type == type) return &entry;
    return nullptr;
}

}  // namespace Game::Scripts::Vehicles
