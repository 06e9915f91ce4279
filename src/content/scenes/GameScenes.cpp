// The game's scenes in build order. Scenes whose content has not been authored yet are empty placeholders.
#include "engine/core/GameObject.h"
#include "engine/scenes/SceneRegistry.h"

namespace Content {
namespace {

void EmptyScene(Engine::Scene) {}

void InitScene(Engine::Scene) { Engine::GameObject::Create("InitScene"); }

struct GameSceneList {
    GameSceneList() {
        Engine::SceneRegistry::SetBuildList({"InitScene", "ShopScene", "Garage", "Level_1", "Level_2", "Level_3",
                                             "Level_4", "Level_5", "Level_6", "Level_7", "Simulation-Scene"});
        Engine::SceneRegistry::RegisterBuilder("InitScene", &InitScene);
        for (const char* name : {"ShopScene", "Garage", "Level_1", "Level_2", "Level_3", "Level_4", "Level_5",
                                 "Level_6", "Level_7", "Simulation-Scene"})
            Engine::SceneRegistry::RegisterBuilder(name, &EmptyScene);
    }
};

const GameSceneList s_sceneList;

}  // namespace
}  // namespace Content
