#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/utils/EngineObjectReference.h"
#include "game/vehicles/IPhysicsVehicle.h"
#include "game/vehicles/OvertakeEntry.h"
#include "quilo/utils/UnorderedList.h"

namespace Engine {
class Collider;
}

namespace Game::Scripts::Vehicles {

class ISplinePlayerVehicle;

// A trigger on the bike: a vehicle that enters and later leaves it is a pass, scored by the level's overtake
// handler. A vehicle is recognised by its collider's rigid body's object, or the root of its hierarchy when
// the collider has no body, the same way on entry and exit. A respawn of the bike drops every open pass.
class OvertakeCollider : public Engine::Behaviour {
public:
    static constexpr const char* OVERTAKE_SOUND = "NearMiss";
    static constexpr float OVERTAKE_PITCH = 0.9f;

    // Editor fields.
    Utils::EngineObjectReference<IPhysicsVehicle> m_vehicle;  // the own bike
    Engine::Collider* m_triggerCollider = nullptr;

    Engine::Collider* triggerCollider() const { return m_triggerCollider; }
    int32_t EntryCount() const { return m_entries.Count(); }
    // Drops every open pass without paying it.
    void ClearEntries();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

private:
    static IPhysicsVehicle* VehicleOf(const Engine::Collider* collider);
    int32_t IndexOf(const IPhysicsVehicle* vehicle) const;
    void ProcessOvertake(const OvertakeEntry& entry);

    Quilo::UnorderedList<OvertakeEntry> m_entries{4};
    Engine::Ref<ISplinePlayerVehicle> m_subscribedBike;  // whose reinitialized we listen to
};

}  // namespace Game::Scripts::Vehicles
