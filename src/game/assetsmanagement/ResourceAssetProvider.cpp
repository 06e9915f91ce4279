#include "game/assetsmanagement/ResourceAssetProvider.h"

#include "engine/io/Log.h"
#include "tavro/core/TypeNames.h"

namespace Game::Scripts::AssetsManagement {

namespace {
Engine::Task<Engine::Object*> Completed(Engine::Object* asset) { co_return asset; }
}  // namespace

Engine::Task<Engine::Object*> ResourceAssetProvider::LoadObject(const std::string& path, const AssetType& type) {
    if (!type.loadFromResources) {
        Engine::Log::Error("ResourceAssetProvider: the resources hold no assets of type " +
                           Tavro::TypeNames::FullName(type.type));
        return Completed(nullptr);
    }
    return Completed(type.loadFromResources(path));
}

}  // namespace Game::Scripts::AssetsManagement
