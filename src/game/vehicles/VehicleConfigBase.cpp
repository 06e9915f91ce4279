/*
 * Builds the default gear table and torque curve, and answers gear, torque and id queries from
 * them.
 */
#include "game/vehicles/VehicleConfigBase.h"

#include "game/vehicles/StringId.h"

namespace Game::Scripts::Vehicles {

VehicleConfigBase::VehicleConfigBase()
    : m_powerOverRPMCurve(Engine::AnimationCurve::Linear(0.0f, 0.0f, 7000.0f, 0.25f)),
      m_gears{
          {-3.5f, 0.0f, 7000.0f},     // -1
          {0.0f, 0.0f, 0.0f},         // neutral
          {3.337f, 0.0f, 3000.0f},    // 1
          {2.313f, 1500.0f, 4500.0f},  // 2
          {1.718f, 3500.0f, 5500.0f},  // 3
          {1.391f, 4500.0f, 5500.0f},  // 4
          {1.185f, 4500.0f, 6000.0f},  // 5
          {1.0f, 5000.0f, 7000.0f},    // 6
      } {}

int32_t VehicleConfigBase::StringToId(std::string_view text) { return StringIdHash(text); }

void VehicleConfigBase::OnAfterDeserialize() { m_idHash = StringIdHash(m_id); }

// With the default table, gear -1 gives index 0, neutral 1 and gear 6 gives 7, the last; gear 7
// gives 8 and fails. The pointer handed out points into m_gears, so changing that vector can
// invalidate it.
bool VehicleConfigBase::GetGear(int8_t gear, const GearboxGear*& out) const {
    const auto index = static_cast<uint8_t>(gear + m_reverseGearCount);
    if (index < m_gears.size()) {
        out = &m_gears[index];
        return true;
    }
    out = nullptr;
    return false;
}

// With the default curve and base power, 3500 rpm evaluates to 0.125 and gives 0.125 * 200 = 25.
float VehicleConfigBase::EvaluateTorque(float rpm) const { return m_powerOverRPMCurve.Evaluate(rpm) * m_basePower; }

}  // namespace Game::Scripts::Vehicles
