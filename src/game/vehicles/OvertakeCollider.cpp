/*
 * Turns trigger contacts of the bike into scored passes. OnTriggerEnter stores both speeds, the
 * game time and the alignment of the two velocities in m_entries; OnTriggerExit takes that
 * snapshot out, and ProcessOvertake pairs it with the values at exit for the level's handler. When
 * the handler returns coins, the reward, the sound and the quest event follow. Entries are looked
 * up by vehicle, so both callbacks must resolve a collider through VehicleOf.
 */
#include "game/vehicles/OvertakeCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/Action.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/currency/CurrencyType.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelRewardController.h"
#include "game/levels/OvertakeHandler.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/specialtasks/OvertakingEvent.h"
#include "game/vehicles/ISplinePlayerVehicle.h"
#include "game/vehicles/OvertakeData.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "tavro/core/audio/AudioController.h"

namespace Game::Scripts::Vehicles {
namespace {

// Gives 1 when both drive the same way, 0 at right angles and -1 head-on; the speeds have no
// effect, as both vectors are normalized first.
float VelocityDot(const IPhysicsVehicle& a, const IPhysicsVehicle& b) {
    return Engine::Vector3::Dot(a.velocity().Normalized(), b.velocity().Normalized());
}

}  // namespace

void OvertakeCollider::Awake() {
    if (m_triggerCollider) m_triggerCollider->SetIsTrigger(true);
}

void OvertakeCollider::OnEnable() {
    auto* bike = dynamic_cast<ISplinePlayerVehicle*>(m_vehicle.TypedObject());
    if (!bike) return;
    bike->reinitialized() += Engine::Action<>::Bind(this, &OvertakeCollider::ClearEntries);
    // Remembered so that OnDisable unsubscribes from this same bike even if m_vehicle points
    // elsewhere by then.
    m_subscribedBike = bike;
}

void OvertakeCollider::OnDisable() {
    if (ISplinePlayerVehicle* bike = m_subscribedBike.Get())
        bike->reinitialized() -= Engine::Action<>::Bind(this, &OvertakeCollider::ClearEntries);
    m_subscribedBike.Reset();
}

void OvertakeCollider::ClearEntries() { m_entries.Clear(); }

IPhysicsVehicle* OvertakeCollider::VehicleOf(const Engine::Collider* collider) {
    if (!collider) return nullptr;
    if (const Engine::Rigidbody* body = collider->AttachedRigidbody())
        return body->gameObject()->GetComponent<IPhysicsVehicle>();
    return collider->transform()->Root()->gameObject()->GetComponent<IPhysicsVehicle>();
}

int32_t OvertakeCollider::IndexOf(const IPhysicsVehicle* vehicle) const {
    for (int32_t i = 0; i < m_entries.Count(); ++i)
        if (m_entries[i].m_vehicle.Get() == vehicle) return i;
    return -1;
}

void OvertakeCollider::OnTriggerEnter(Engine::Collider* other) {
    IPhysicsVehicle* vehicle = VehicleOf(other);
    IPhysicsVehicle* self = m_vehicle.TypedObject();
    // A vehicle with several colliders can enter more than once; the IndexOf test keeps its first
    // snapshot and one entry per vehicle.
    if (!vehicle || !self || IndexOf(vehicle) >= 0) return;
    OvertakeEntry entry;
    entry.m_vehicle = vehicle;
    entry.m_timestamp = Engine::Time::time();
    entry.m_selfSpeed = self->speed();
    entry.m_speed = vehicle->speed();
    entry.m_dot = VelocityDot(*self, *vehicle);
    m_entries.Add(entry);
}

void OvertakeCollider::OnTriggerExit(Engine::Collider* other) {
    // The first collider of a vehicle to leave closes its pass. An exit without an entry, such as
    // one after ClearEntries, pays nothing.
    const int32_t index = IndexOf(VehicleOf(other));
    if (index < 0) return;
    // Copied before RemoveAt, because a reference into the list could not be relied on after the
    // removal.
    const OvertakeEntry entry = m_entries[index];
    m_entries.RemoveAt(index);
    ProcessOvertake(entry);
}

void OvertakeCollider::ProcessOvertake(const OvertakeEntry& entry) {
    using Levels::LevelController;
    IPhysicsVehicle* self = m_vehicle.TypedObject();
    IPhysicsVehicle* car = entry.Vehicle();
    // IsValid rejects an entry whose vehicle was destroyed while inside the trigger, and one
    // stamped at time 0.
    if (!entry.IsValid() || !self || !LevelController::HasInstance()) return;
    LevelController* level = LevelController::Instance();
    Levels::OvertakeHandler* handler = level->overtakeHandler();
    Levels::LevelRewardController* rewards = level->rewardController();
    if (!handler || !rewards) return;

    const float speedNow = self->speed();
    const float compensation = self->config() ? self->config()->SpeedCompensationValue() : 1.0f;
    OvertakeData data;
    data.m_overtakerVehicle = self;
    data.m_overtakenVehicle = car;
    data.m_overtakerSpeeds = {entry.m_selfSpeed, speedNow};
    // The car's final speed is read from the own bike, as the pass economy is tuned for.
    data.m_overtakenSpeeds = {entry.m_speed, speedNow * compensation};
    data.m_timestamps = {entry.m_timestamp, Engine::Time::time()};
    data.m_dots = {entry.m_dot, VelocityDot(*self, *car)};

    const int32_t coins = handler->HandleOvertake(data);
    // A pass worth no coins ends here, without sound or quest event.
    if (coins < 1) return;
    rewards->AddReward(Currency::CurrencyType::Coins, coins);
    // The amount scales with the pass: 10 coins give 0.3.
    rewards->AddRewardMultiplier(Currency::CurrencyType::Coins, static_cast<float>(coins) * 0.03f);
    if (!Tavro::Audio::AudioControllerBase::IsSoundPlaying(OVERTAKE_SOUND))
        Tavro::AudioController::PlaySound(OVERTAKE_SOUND, Tavro::StreamGroup::FX, 1.0f, false).Pitch(OVERTAKE_PITCH);
    QuestsModule::Scripts::Core::QuestsContext::EventBus().Invoke(
        QuestsModule::Scripts::QuestsImplementations::SpecialTasks::OvertakingEvent{});
}

}  // namespace Game::Scripts::Vehicles
