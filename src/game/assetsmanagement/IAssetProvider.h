#pragma once

namespace Game::Scripts::AssetsManagement {

// Loads editor assets by path, asynchronously.
class IAssetProvider {
public:
    virtual ~IAssetProvider() = default;
};

// Loads from the resources loaded by name.
class ResourceAssetProvider : public IAssetProvider {};

}  // namespace Game::Scripts::AssetsManagement
