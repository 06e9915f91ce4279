/*
 * Logs a crash as two analytics texts, the first with the kind of collision and the riding time,
 * the second with map, bike and two settings. A routine adds to the time in whole steps, and
 * ResetTimer restarts that routine with the count. Sending changes neither the time nor the
 * routine.
 */
#include "game/vehicles/DeathAnalyticsSender.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/analytics/PlayerAnalytics.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"
#include "game/traffic/TrafficVehicle.h"
#include "tavro/core/Enums.h"

namespace Game::Scripts::Vehicles {

void DeathAnalyticsSender::Start() { ResetTimer(); }

void DeathAnalyticsSender::ResetTimer() {
    _timeSeconds = 0;
    // The old routine has to end first, or two would add to the same count.
    StopRoutine(_timerRoutine);
    if (IsActiveAndEnabled()) _timerRoutine = StartRoutine(Timer());
}

Engine::Routine DeathAnalyticsSender::Timer() {
    for (;;) {
        // The step is added only after its wait is over, so with the default step a crash after 37
        // s reports 30.
        co_await Engine::WaitSeconds(static_cast<float>(_timeStepsSeconds));
        _timeSeconds += _timeStepsSeconds;
    }
}

PlayerDeathType DeathAnalyticsSender::GetDeathType(const Engine::GameObject* other) const {
    const Traffic::TrafficVehicle* car = other ? other->GetComponent<Traffic::TrafficVehicle>() : nullptr;
    if (!car || !car->transform()) return PlayerDeathType::DefaultCollision;
    // Both directions have length 1, so the dot product is the cosine of the angle between them:
    // -1 is head-on, 0 crossing, 1 the same way. Only angles above 120 degrees fall below -0.5, so
    // a crossing car counts as passing traffic.
    const float dot = Engine::Vector3::Dot(transform()->Forward().Normalized(), car->transform()->Forward().Normalized());
    return dot < DIRECTION_PRODUCT_OPPOSITE_TRAFFIC ? PlayerDeathType::OncomingTraffic
                                                    : PlayerDeathType::PassingTraffic;
}

void DeathAnalyticsSender::SendDeathAnalytics(const Engine::GameObject* other) const {
    Analytics::PlayerAnalytics::Log(std::string(Analytics::PlayerAnalytics::DEATH_PREFIX) + "_" +
                                    Tavro::Enums::ToString(GetDeathType(other)) + "_" +
                                    std::to_string(_timeSeconds));
    const auto* progress = Common::GameContext::HasInstance() ? Common::GameContext::Progress() : nullptr;
    // Without progress only the first text is sent.
    if (!progress) return;
    Analytics::PlayerAnalytics::Log("Death:" + progress->SelectedMap + "_" + progress->SelectedBike + "_" +
                                    std::to_string(progress->GameSettings.SteeringType.Value()) + "_" +
                                    std::to_string(progress->GameSettings.CameraRaceView));
}

}  // namespace Game::Scripts::Vehicles
