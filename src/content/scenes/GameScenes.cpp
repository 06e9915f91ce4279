// PENDING(SceneContent): placeholders until each scene's content is authored.
// The game's scenes in build order. Scenes whose content has not been authored yet are placeholders holding one
// object named after the scene. From "InitScene" the scene loader hands over to the settings' first scene.

#include "content/scenes/SceneGraphicsSettings.h"
#include "content/sounds/SoundAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/scenes/SceneRegistry.h"
#include "game/common/MusicManager.h"

namespace Content {
namespace {

constexpr const char* kPlaceholders[] = {"ShopScene", "Simulation-Scene"};

void InitScene(Engine::Scene) {
    Engine::GameObject::Create("InitScene");
    BuildGraphicsSettings();
}

void Garage(Engine::Scene) {
    Engine::GameObject::Create("Garage");
    BuildGraphicsSettings();
    auto* music = Engine::GameObject::Create("MusicManager")->AddComponent<Game::Scripts::Common::MusicManager>();
    music->_music = {SoundAsset("Music_Garage")};
}

struct GameSceneList {
    GameSceneList() {
        Engine::SceneRegistry::SetBuildList({"InitScene", "ShopScene", "Garage", "Level_1", "Level_2", "Level_3",
                                             "Level_4", "Level_5", "Level_6", "Level_7", "Simulation-Scene", "TestRoad"});
        Engine::SceneRegistry::RegisterBuilder("InitScene", &InitScene);
        Engine::SceneRegistry::RegisterBuilder("Garage", &Garage);
        for (const char* name : kPlaceholders)
            Engine::SceneRegistry::RegisterBuilder(name, [name](Engine::Scene) { Engine::GameObject::Create(name); });
    }
};

const GameSceneList s_sceneList;

}  // namespace
}  // namespace Content
