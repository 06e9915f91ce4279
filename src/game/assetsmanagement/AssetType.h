#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/ScriptableObject.h"

namespace Game::Scripts::AssetsManagement {

// The asset type a provider is asked for, and how the engine's resources load it by name.
struct AssetType {
    const std::type_info& type;
    // Null when the resources hold no assets of this type.
    Engine::Object* (*loadFromResources)(const std::string& path) = nullptr;

    template <class T>
    static const AssetType& Of() {
        static_assert(std::is_base_of_v<Engine::Object, T>, "assets are engine objects");
        static const AssetType info{typeid(T), ResourceLoader<T>()};
        return info;
    }

private:
    template <class T>
    static constexpr auto ResourceLoader() -> Engine::Object* (*)(const std::string&) {
        if constexpr (std::is_same_v<T, Engine::Template>) {
            // The registry keeps its templates as mutable objects; the engine only hands them out as const.
            return [](const std::string& path) -> Engine::Object* {
                return const_cast<Engine::Template*>(Engine::Resources::LoadTemplate(path));
            };
        } else if constexpr (std::is_base_of_v<Engine::ScriptableObject, T> && std::is_default_constructible_v<T>) {
            return [](const std::string& path) -> Engine::Object* { return Engine::Resources::Load<T>(path); };
        } else {
            return nullptr;
        }
    }
};

}  // namespace Game::Scripts::AssetsManagement
