/*
 * Streams one float per serialization, the motorcycle's path distance, in whichever direction the
 * stream is going. Awake looks up the motorcycle on the same object, and both directions cope with
 * its absence.
 */
#include "game/vehicles/ClosestPointPunObservable.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace Game::Scripts::Vehicles {

void ClosestPointPunObservable::Awake() {
    _splinePlayerMotorcycle = GetComponent<SplinePlayerMotorcycle>();
    ENGINE_ASSERT(_splinePlayerMotorcycle != nullptr, "the path-distance stream sits on a SplinePlayerMotorcycle");
}

void ClosestPointPunObservable::OnSerializeView(Netcode::NetworkStream& stream) {
    if (stream.IsWriting()) {
        // The slot always holds its one float, so the components after it read theirs.
        stream.SendNext(_splinePlayerMotorcycle ? _splinePlayerMotorcycle->pathDistance() : 0.0f);
    } else {
        // Read before the null check, so the float leaves the stream even when there is no
        // motorcycle to apply it to.
        const float distance = stream.ReceiveNext();
        if (_splinePlayerMotorcycle) _splinePlayerMotorcycle->UpdateClosestPoint(distance);
    }
}

}  // namespace Game::Scripts::Vehicles
