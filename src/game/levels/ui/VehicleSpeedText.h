#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/common/SpeedUnits.h"

namespace Engine {
class Text;
}
namespace Game::Scripts::Vehicles {
class IVehicle;
}

namespace Game::Scripts::Levels {

// The bound vehicle's speed in whole display units, rewritten only when the shown number changes.
class VehicleSpeedText : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<Engine::Text> m_text;
    std::string m_format = "{0:0}";
    bool m_absoluteValue = true;  // convert negative values to positive
    Engine::Ref<Engine::Text> m_unitsText;  // optional

    void SetVehicle(Vehicles::IVehicle* vehicle);

    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Vehicles::IVehicle> m_vehicle;
    int32_t m_lastSpeed = 0;
    Common::SpeedUnits _selectedSpeedUnits = Common::SpeedUnits::KPH;
};

}  // namespace Game::Scripts::Levels
