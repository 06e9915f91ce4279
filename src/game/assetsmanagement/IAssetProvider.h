#pragma once
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/routines/Task.h"
#include "game/assetsmanagement/AssetType.h"

namespace Game::Scripts::AssetsManagement {

// Loads the game's heavy assets (templates, pictures, configuration) by path, so that their storage can change
// without touching the callers. Callers always wait on the task: a provider may complete it on a later frame.
class IAssetProvider {
public:
    virtual ~IAssetProvider() = default;

    // The asset of type T at path; the result is null when there is none of that type.
    template <class T>
    Engine::Task<T*> LoadAsset(const std::string& path) {
        static_assert(std::is_base_of_v<Engine::Object, T>, "assets are engine objects");
        return AsType<T>(LoadObject(path, AssetType::Of<T>()));
    }

protected:
    // What LoadAsset of T asks: the asset at path of that type (or of a type derived from it), or null.
    virtual Engine::Task<Engine::Object*> LoadObject(const std::string& path, const AssetType& type) = 0;

private:
    template <class T>
    static Engine::Task<T*> AsType(Engine::Task<Engine::Object*> task) {
        Engine::Object* asset = co_await task;
        co_return dynamic_cast<T*>(asset);
    }
};

}  // namespace Game::Scripts::AssetsManagement
