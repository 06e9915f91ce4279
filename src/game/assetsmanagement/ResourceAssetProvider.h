#pragma once
#include <string>

#include "game/assetsmanagement/IAssetProvider.h"

namespace Game::Scripts::AssetsManagement {

// Loads from the engine's resources by name, synchronously: the task is already complete.
class ResourceAssetProvider : public IAssetProvider {
protected:
    Engine::Task<Engine::Object*> LoadObject(const std::string& path, const AssetType& type) override;
};

}  // namespace Game::Scripts::AssetsManagement
