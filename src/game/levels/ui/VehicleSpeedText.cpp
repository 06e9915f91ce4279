/*
 * Reads the player's unit once in Awake, then converts the bound vehicle's speed in each late
 * update and rewrites the text when the rounded number differs from the last one.
 */
#include "game/levels/ui/VehicleSpeedText.h"

#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/utils/NumberFormat.h"
#include "game/vehicles/IVehicle.h"

namespace Game::Scripts::Levels {

void VehicleSpeedText::SetVehicle(Vehicles::IVehicle* vehicle) { m_vehicle = vehicle; }

void VehicleSpeedText::Awake() {
    auto* service = Common::GameContext::PlayerProgressService();
    auto* progress = service ? service->Progress() : nullptr;
    if (progress) _selectedSpeedUnits = progress->GameSettings.SpeedUnits;
    // Writes the starting 0 here, because LateUpdate skips a value equal to m_lastSpeed and a
    // standing vehicle would get no text.
    if (m_text) m_text->SetText(Utils::FormatNumber(m_format, m_lastSpeed));
    if (m_unitsText) m_unitsText->SetText(_selectedSpeedUnits == Common::SpeedUnits::KPH ? "KM/H" : "MPH");
}

void VehicleSpeedText::LateUpdate() {
    Vehicles::IVehicle* vehicle = m_vehicle.Get();
    if (!vehicle) return;
    float speed = vehicle->speed();
    if (m_absoluteValue) speed = Engine::Mathf::Abs(speed);
    // A speed of 10 becomes 36 in KPH, otherwise 22.37, shown as 22.
    speed *= _selectedSpeedUnits == Common::SpeedUnits::KPH ? 3.6f : 2.237f;
    int32_t shown = Engine::Mathf::RoundToInt(speed);
    if (shown == m_lastSpeed) return;
    m_lastSpeed = shown;
    if (m_text) m_text->SetText(Utils::FormatNumber(m_format, shown));
}

}  // namespace Game::Scripts::Levels
