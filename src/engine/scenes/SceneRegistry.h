#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scenes/Scene.h"

namespace Engine {

// The scenes the game is built with: builders by name, and the build list that gives build indices.
class SceneRegistry {
public:
    using Builder = std::function<void(Scene scene)>;

    static void RegisterBuilder(const std::string& name, Builder builder);
    static void SetBuildList(std::vector<std::string> names);
    static const std::vector<std::string>& BuildList();
    static int BuildIndexOf(const std::string& name);  // -1 when not in the build list
    static std::optional<std::string> NameOf(int buildIndex);
    static const Builder* FindBuilder(const std::string& name);
    // A scene can be loaded when it is in the build list and has a builder.
    static bool CanLoad(const std::string& name);
    static void Clear();
};

// Static registration of a scene builder.
struct SceneBuilderRegistration {
    SceneBuilderRegistration(const char* name, SceneRegistry::Builder builder) {
        SceneRegistry::RegisterBuilder(name, std::move(builder));
    }
};

}  // namespace Engine
