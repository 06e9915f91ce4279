#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/events/Action.h"

namespace Engine {
class Collider;
class Collision;
class GameObject;
}  // namespace Engine

namespace Game::QuestsModule::Scripts::QuestsImplementations {
namespace Race {
struct ScoreEvent;
}
namespace SpecialTasks {
struct OvertakingEvent;
}
}  // namespace Game::QuestsModule::Scripts::QuestsImplementations

namespace Content::Ride {

// What the bike met on the road, seen from the bike's own object: the paying passes, split into overtakes
// (a car driving the bike's way) and near misses (an oncoming car) with the coins each paid, and what the
// hardest contact of the latest physics step was with.
class TrafficWitness final : public Engine::Behaviour {
public:
    TrafficWitness();

    struct Passes {
        int32_t overtakes = 0;
        int32_t overtakeCoins = 0;
        int32_t nearMisses = 0;
        int32_t nearMissCoins = 0;
    };
    const Passes& passes() const { return passes_; }

    // The other side of the hardest contact of the latest step with contacts: "Traffic_Van, oncoming",
    // "Traffic_Sedan, same direction", or the object's name for anything but a traffic car.
    const std::string& hardestContact() const { return hardest_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    // Runs after the bike's overtake trigger has scored the pass (the trigger's own object hears it first).
    void OnTriggerExit(Engine::Collider* other) override;

private:
    std::string Describe(const Engine::GameObject* other) const;

    using ScoreEvent = Game::QuestsModule::Scripts::QuestsImplementations::Race::ScoreEvent;
    using OvertakingEvent = Game::QuestsModule::Scripts::QuestsImplementations::SpecialTasks::OvertakingEvent;
    Engine::Action<const ScoreEvent&> onScore_;
    Engine::Action<const OvertakingEvent&> onOvertaking_;
    Passes passes_;
    int32_t lastScore_ = 0;     // the latest award, which an overtaking event follows
    int32_t pendingCoins_ = -1;  // a paid pass waiting for its trigger exit; -1 for none
    std::string hardest_;
    float hardestImpulse_ = 0.0f;
    double hardestTime_ = -1.0;  // game time of the step it came from
};

}  // namespace Content::Ride
