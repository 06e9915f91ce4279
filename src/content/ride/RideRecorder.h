#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/Action.h"

namespace Engine {
class PathHolder;
}

namespace Game::Scripts::Levels {
enum class BonusType : int32_t;
}
namespace Game::Scripts::Vehicles {
class SplinePlayerMotorcycle;
}

namespace Content::Ride {

class TrafficWitness;

// What a ride did, measured every physics step.
struct RideReport {
    float seconds = 0;        // of game time since the ride started
    float distance = 0;       // m ridden along the road path, laps included, respawns not; negative backwards
    float topSpeedKmh = 0;    // before any crash
    std::set<int32_t> gears;  // gears the bike drove in before any crash
    int32_t laps = 0;         // forward crossings of the path's start, less backward ones
    bool crashed = false;
    float crashedAt = 0;      // seconds into the ride

    // On a race scene: the level's run figures.
    struct Race {
        int32_t score = 0;          // the best run's coins
        int32_t runCoins = 0;       // the coins of the run that ended last, else of the current one
        int32_t runs = 1;           // runs started, the first included
        int32_t pickups = 0;        // coin pick-ups taken
        int32_t bonuses = 0;        // temporary bonuses taken
        bool restartPanelShown = false;
        float restartPanelAt = 0;   // seconds into the ride
        int32_t walletBefore = 0;   // coins in the wallet when the ride started
        int32_t walletAfter = 0;    // and at the last step
    };
    std::optional<Race> race;

    // On a race scene with traffic.
    struct Traffic {
        struct Sample {
            int32_t seconds = 0;     // into the ride
            int32_t activeBots = 0;  // on the road then
        };
        std::vector<Sample> activeBots;  // every 10 s
        int32_t overtakes = 0;           // paying passes of cars driving the bike's way
        int32_t overtakeCoins = 0;
        int32_t nearMisses = 0;          // paying passes of oncoming cars
        int32_t nearMissCoins = 0;
        std::string crashCause;          // what the first crash hit; empty without a crash
    };
    std::optional<Traffic> traffic;
};

// The traffic cars on the road (their vehicle enabled) in the active scene.
int32_t ActiveBots();

class RideRecorder final : public Engine::Behaviour {
public:
    RideRecorder();
    static constexpr int kExecutionOrder = 100;  // after the bike's step

    void Setup(Game::Scripts::Vehicles::SplinePlayerMotorcycle* bike, Engine::PathHolder* road);
    const RideReport& Report() const { return report_; }

    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void RecordRace();
    void RecordTraffic();

    Engine::Ref<Game::Scripts::Vehicles::SplinePlayerMotorcycle> bike_;
    Engine::Ref<Engine::PathHolder> road_;
    Engine::Ref<TrafficWitness> witness_;  // on the bike
    RideReport report_;
    float previous_ = 0;  // path distance at the last step
    int32_t runCoins_ = 0;  // the level's run coins at the last step
    Engine::Action<Game::Scripts::Levels::BonusType> onPickUp_;
    bool subscribed_ = false;
};

}  // namespace Content::Ride
