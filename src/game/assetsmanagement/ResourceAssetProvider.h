#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/assetsmanagement/IAssetProvider.h"

namespace Game::Scripts::AssetsManagement {

// Loads from the engine's resources by name, synchronously: the task is already complete. Pictures (textures,
// and sprites over a whole texture) are the PNG files content/images/<path>.png, kept for the provider's life.
class ResourceAssetProvider : public IAssetProvider {
public:
    static constexpr const char* kImagesFolder = "images";

protected:
    Engine::Task<Engine::Object*> LoadObject(const std::string& path, const AssetType& type) override;

private:
    std::shared_ptr<Engine::Texture2D> LoadTexture(const std::string& path);
    Engine::Sprite* LoadSprite(const std::string& path);

    std::map<std::string, std::shared_ptr<Engine::Texture2D>> m_textures;
    std::map<std::string, std::unique_ptr<Engine::Sprite>> m_sprites;
};

}  // namespace Game::Scripts::AssetsManagement
