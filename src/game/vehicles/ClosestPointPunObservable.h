#pragma once
#include "engine/core/Behaviour.h"
#include "game/netcode/NetworkStream.h"

namespace Game::Scripts::Vehicles {

class SplinePlayerMotorcycle;

// The bike's path distance in its networked view's stream: the owner writes it as one float every tick, the
// other clients move the bike copy's closest path point to it.
class ClosestPointPunObservable : public Engine::Behaviour, public Netcode::IObservedComponent {
public:
    void Awake() override;
    void OnSerializeView(Netcode::NetworkStream& stream) override;

private:
    SplinePlayerMotorcycle* _splinePlayerMotorcycle = nullptr;
};

}  // namespace Game::Scripts::Vehicles
