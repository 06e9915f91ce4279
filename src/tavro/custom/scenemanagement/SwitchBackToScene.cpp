#include "tavro/custom/scenemanagement/SwitchBackToScene.h"

#include "tavro/custom/scenemanagement/SceneLoader.h"

namespace Tavro::SceneManagement {

void SwitchBackToScene::ProcessKey(int32_t key) {
    if (key == kEscape) Action();
}

void SwitchBackToScene::Action() {
    if (!sceneName.empty())
        SceneLoaderBase::SwitchToScene(sceneName, -1.0f);
    else
        SceneLoader::SwitchToScene(target_scene, -1.0f);
}

}  // namespace Tavro::SceneManagement
