/*
 * Asks the listed providers in order, skipping empty references, so the earlier one wins where two
 * ranges overlap.
 */
#include "game/cameras/CameraSpawnOffsetProvider.h"

namespace Game::Scripts::Cameras {

Engine::Vector3 CombinedCameraSpawnOffsetProvider::GetOffset(float pathDistance) const {
    for (const auto& provider : _cameraSpawnOffsetProviders)
        if (provider && provider->IsCanProvideOffset(pathDistance)) return provider->GetOffset(pathDistance);
    return _defaultOffset;
}

}  // namespace Game::Scripts::Cameras
