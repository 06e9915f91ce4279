/*
 * Logs the object's name, the active scene and the comment text as an error, with this component
 * as context, then deactivates the whole object.
 */
#include "tavro/core/utility/ObsoletedPrefabComponent.h"

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/scenes/SceneManager.h"

namespace Tavro::Utility {

void ObsoletedPrefabComponent::Start() {
    Engine::Log::Error("Game object " + gameObject()->Name() + " on scene " +
                           Engine::SceneManager::GetActiveScene().Name() + " are obsoleted: " + comment,
                       this);
    gameObject()->SetActive(false);
}

}  // namespace Tavro::Utility
