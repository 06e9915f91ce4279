/*
 * Sorts the passes that earned coins by the direction of the car passed, and remembers the hardest
 * recent contact. A score event leaves its amount, an overtaking event marks that amount as
 * pending, and the next trigger exit by a vehicle books it as an overtake or a near miss. The
 * score must therefore arrive before the overtaking event, and both before the exit. Contacts are
 * recorded separately and share no state with the passes.
 */
#include "content/ride/TrafficWitness.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/race/ScoreEvent.h"
#include "game/questsmodule/questsimplementations/specialtasks/OvertakingEvent.h"
#include "game/traffic/TrafficVehicle.h"
#include "game/vehicles/DeathAnalyticsSender.h"
#include "game/vehicles/IPhysicsVehicle.h"

namespace Content::Ride {
namespace {

using Game::QuestsModule::Scripts::Core::QuestsContext;
using Game::Scripts::Vehicles::PlayerDeathType;

std::string TemplateName(const Engine::GameObject& go) {
    std::string name = go.Name();
    constexpr std::string_view clone = "(Clone)";
    // The size test comes first because the subtraction is unsigned and would wrap on a shorter
    // name.
    if (name.size() >= clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.resize(name.size() - clone.size());
    return name;
}

// A collider may sit on a child object, so the object holding its rigidbody is preferred: that is
// where the vehicle components are looked up.
const Engine::GameObject* BodyObject(const Engine::Collider* collider) {
    if (!collider) return nullptr;
    if (const Engine::Rigidbody* body = collider->AttachedRigidbody()) return body->gameObject();
    return collider->gameObject();
}

}  // namespace

TrafficWitness::TrafficWitness()
    : onScore_([this](const ScoreEvent& event) { lastScore_ = event.CurrentScore; }),
      onOvertaking_([this](const OvertakingEvent&) { pendingCoins_ = lastScore_; }) {}

void TrafficWitness::OnEnable() {
    QuestsContext::EventBus().AddListener<ScoreEvent>(onScore_);
    QuestsContext::EventBus().AddListener<OvertakingEvent>(onOvertaking_);
}

void TrafficWitness::OnDisable() {
    QuestsContext::EventBus().RemoveListener<ScoreEvent>(onScore_);
    QuestsContext::EventBus().RemoveListener<OvertakingEvent>(onOvertaking_);
    // Drops a pass still waiting, so that an exit after re-enabling cannot book it; the totals
    // stay.
    pendingCoins_ = -1;
}

std::string TrafficWitness::Describe(const Engine::GameObject* other) const {
    if (!other) return "nothing";
    if (!other->GetComponent<Game::Scripts::Traffic::TrafficVehicle>()) return TemplateName(*other);
    const auto* sender = gameObject()->GetComponent<Game::Scripts::Vehicles::DeathAnalyticsSender>();
    const bool oncoming = sender && sender->GetDeathType(other) == PlayerDeathType::OncomingTraffic;
    return TemplateName(*other) + (oncoming ? ", oncoming" : ", same direction");
}

void TrafficWitness::OnCollisionEnter(const Engine::Collision& collision) {
    const float impulse = collision.impulse().Magnitude();
    // A new time starts afresh, even with a weaker contact: after 900 in one step, 50 and then 70
    // in a later one leave 70.
    if (Engine::Time::TimeAsDouble() != hardestTime_ || impulse > hardestImpulse_) {
        hardestTime_ = Engine::Time::TimeAsDouble();
        hardestImpulse_ = impulse;
        hardest_ = Describe(collision.gameObject());
    }
}

void TrafficWitness::OnTriggerExit(Engine::Collider* other) {
    if (pendingCoins_ < 0) return;
    const Engine::GameObject* car = BodyObject(other);
    const auto* vehicle = car ? car->GetComponent<Game::Scripts::Vehicles::IPhysicsVehicle>() : nullptr;
    const auto* self = gameObject()->GetComponent<Game::Scripts::Vehicles::IPhysicsVehicle>();
    // An exit by something other than a vehicle leaves the coins pending for a later exit.
    if (!vehicle || !self) return;
    // Opposite headings give -1 and equal ones 1; exactly zero counts as an overtake.
    const bool oncoming = Engine::Vector3::Dot(self->velocity().Normalized(), vehicle->velocity().Normalized()) < 0.0f;
    if (oncoming) {
        ++passes_.nearMisses;
        passes_.nearMissCoins += pendingCoins_;
    } else {
        ++passes_.overtakes;
        passes_.overtakeCoins += pendingCoins_;
    }
    pendingCoins_ = -1;
}

}  // namespace Content::Ride
