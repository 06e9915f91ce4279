// PENDING(SceneContent): placeholders until each scene's content is authored.
// The game's scenes in build order. Scenes whose content has not been authored yet are placeholders holding one
// object named after the scene. From "InitScene" the scene loader hands over to the settings' first scene.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/scenes/SceneRegistry.h"
#include "game/common/MusicManager.h"
#include "tavro/core/localization/LocalizationResources.h"

namespace Content {
namespace {

constexpr const char* kPlaceholders[] = {"ShopScene", "Simulation-Scene"};

// A language-independent sound by its file name, as a scene refers to the asset.
Engine::AudioClip* SoundAsset(const std::string& name) {
    for (Engine::AudioClip* clip :
         Engine::Resources::LoadAllAudioClips(Tavro::Localization::LocalizationResources::nonlanguage_path))
        if (clip->Name() == name) return clip;
    return nullptr;
}

void InitScene(Engine::Scene) { Engine::GameObject::Create("InitScene"); }

void Garage(Engine::Scene) {
    Engine::GameObject::Create("Garage");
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
