/*
 * Scores a pass as the bike's mean speed minus the car's mean speed weighted by the average dot,
 * after two tests that can reject it.
 */
#include "game/levels/OvertakeHandler.h"

#include "engine/math/Mathf.h"
#include "game/vehicles/OvertakeData.h"

namespace Game::Scripts::Levels {

int32_t OvertakeHandler::HandleOvertake(const Vehicles::OvertakeData& data) const {
    // Both tests weigh the car's speed at entry.
    if (data.InitiatorInitialSpeed() < data.AffectedInitialSpeed() * data.InitialDot()) return 0;
    if (data.InitiatorFinalSpeed() < data.AffectedInitialSpeed() * data.FinalDot()) return 0;
    // Bike 20 to 22, car steady at 10: dot 1 gives 21 - 10 = 11; dot -1 gives 21 + 10 = 31, which
    // the default multiplier makes 15.5, floored to 15.
    float a = (data.InitiatorInitialSpeed() + data.InitiatorFinalSpeed()) * 0.5f -
              data.AverageDot() * (data.AffectedInitialSpeed() + data.AffectedFinalSpeed()) * 0.5f;
    if (data.AverageDot() < 0.0f) a *= m_incomingTrafficRewardMultiplier;
    return Engine::Mathf::FloorToInt(a);
}

}  // namespace Game::Scripts::Levels
