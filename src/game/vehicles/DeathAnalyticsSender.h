#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"

namespace Engine {
class GameObject;
}

namespace Game::Scripts::Vehicles {

enum class PlayerDeathType : int32_t {
    DefaultCollision = 0,
    OncomingTraffic = 1,
    PassingTraffic = 2,
};

constexpr auto EnumEntries(PlayerDeathType) {
    return std::to_array<std::pair<PlayerDeathType, std::string_view>>({
        {PlayerDeathType::DefaultCollision, "DefaultCollision"},
        {PlayerDeathType::OncomingTraffic, "OncomingTraffic"},
        {PlayerDeathType::PassingTraffic, "PassingTraffic"},
    });
}

// Counts riding time since the last respawn in steps of 10 s of game time and reports a crash to analytics.
class DeathAnalyticsSender : public Engine::Behaviour {
public:
    static constexpr float DIRECTION_PRODUCT_OPPOSITE_TRAFFIC = -0.5f;

    int32_t _timeStepsSeconds = 10;

    int32_t TimeSeconds() const { return _timeSeconds; }
    // Riding time back to 0, counted afresh.
    void ResetTimer();
    // What the bike crashed into: a traffic car driving against it, one driving its way, or anything else.
    PlayerDeathType GetDeathType(const Engine::GameObject* other) const;
    // The two texts of a crash into other (null for an unknown object).
    void SendDeathAnalytics(const Engine::GameObject* other) const;

    void Start() override;

private:
    Engine::Routine Timer();

    int32_t _timeSeconds = 0;
    Engine::RoutineHandle _timerRoutine;
};

}  // namespace Game::Scripts::Vehicles
