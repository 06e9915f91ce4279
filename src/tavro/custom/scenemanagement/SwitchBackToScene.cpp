/*
 * Ties a press of the back key to a scene switch for as long as the component is enabled. OnEnable
 * adds a bound handler for Escape, and OnDisable binds the same object and method again so that
 * the removal matches it.
 */
#include "tavro/custom/scenemanagement/SwitchBackToScene.h"

#include "tavro/core/input/KeyListener.h"
#include "tavro/custom/scenemanagement/SceneLoader.h"

namespace Tavro::SceneManagement {

void SwitchBackToScene::OnEnable() {
    KeyListener::AddKey(Engine::KeyCode::Escape, KeyListener::KeyHandler::Bind(this, &SwitchBackToScene::ProcessKey));
}

// Only this handler goes: unlisting Escape would silence it for every other handler.
void SwitchBackToScene::OnDisable() {
    KeyListener::OnKeyPressed() -= KeyListener::KeyHandler::Bind(this, &SwitchBackToScene::ProcessKey);
}

void SwitchBackToScene::ProcessKey(Engine::KeyCode key) {
    // Keys listed by other code may arrive through the same event, so other keys are ignored.
    if (key == Engine::KeyCode::Escape) Action();
}

void SwitchBackToScene::Action() {
    if (!sceneName.empty())
        SceneLoaderBase::SwitchToScene(sceneName, -1.0f);
    else
        SceneLoader::SwitchToScene(target_scene, -1.0f);
}

}  // namespace Tavro::SceneManagement
