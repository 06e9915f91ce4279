/*
 * Serves asset requests by dispatching on the requested type: textures and sprites are built from
 * PNG files and cached by path, while other types go through the loader carried in AssetType. A
 * sprite request goes through the texture cache, so a sprite and a texture asked for under one
 * path share the same picture.
 */
#include "game/assetsmanagement/ResourceAssetProvider.h"

#include <typeinfo>

#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "tavro/core/Texture2DUtils.h"
#include "tavro/core/TypeNames.h"

namespace Game::Scripts::AssetsManagement {

namespace {
Engine::Task<Engine::Object*> Completed(Engine::Object* asset) { co_return asset; }
}  // namespace

Engine::Task<Engine::Object*> ResourceAssetProvider::LoadObject(const std::string& path, const AssetType& type) {
    // The shared pointer is a temporary, but the raw pointer stays valid because m_textures holds
    // another reference.
    if (type.type == typeid(Engine::Texture2D)) return Completed(LoadTexture(path).get());
    if (type.type == typeid(Engine::Sprite)) return Completed(LoadSprite(path));
    if (!type.loadFromResources) {
        Engine::Log::Error("ResourceAssetProvider: the resources hold no assets of type " +
                           Tavro::TypeNames::FullName(type.type));
        return Completed(nullptr);
    }
    return Completed(type.loadFromResources(path));
}

std::shared_ptr<Engine::Texture2D> ResourceAssetProvider::LoadTexture(const std::string& path) {
    if (auto it = m_textures.find(path); it != m_textures.end()) return it->second;
    // A missing file gives nothing silently; an unreadable one is logged by the loader.
    std::unique_ptr<Engine::Texture2D> loaded;
    const std::string file = Engine::Paths::ContentPath() + "/" + kImagesFolder + "/" + path + ".png";
    // A failed load is not cached, so a later request for the same path tries the file again.
    if (!Tavro::Texture2DUtils::TryLoad(file, loaded)) return nullptr;
    loaded->SetName(path);
    std::shared_ptr<Engine::Texture2D> texture = std::move(loaded);
    m_textures.emplace(path, texture);
    return texture;
}

Engine::Sprite* ResourceAssetProvider::LoadSprite(const std::string& path) {
    if (auto it = m_sprites.find(path); it != m_sprites.end()) return it->second.get();
    std::shared_ptr<Engine::Texture2D> texture = LoadTexture(path);
    if (!texture) return nullptr;
    const Engine::Rect whole(0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    auto sprite = Engine::Sprite::Create(std::move(texture), whole, Engine::Vector2(0.5f, 0.5f));
    sprite->SetName(path);
    // Taken before the move below, which leaves the local pointer empty; the map owns the sprite
    // from then on.
    Engine::Sprite* raw = sprite.get();
    m_sprites.emplace(path, std::move(sprite));
    return raw;
}

}  // namespace Game::Scripts::AssetsManagement
