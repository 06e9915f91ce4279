/*
 * Stretches a rectangle with the loader's progress by moving its upper anchor, from OnEnable,
 * which resets it to zero width, until OnDisable.
 */
#include "tavro/core/scenemanagement/LoadingProgressRect.h"

#include "engine/core/GameObject.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"

namespace Tavro::SceneManagement {

void LoadingProgressRect::Awake() { transform = GetComponent<Engine::RectTransform>(); }

void LoadingProgressRect::OnEnable() {
    if (transform) transform->SetAnchorMax(Engine::Vector2(0.0f, 1.0f));
    SceneLoaderBase::OnLoadProgressChange() += Engine::Action<float>::Bind(this, &LoadingProgressRect::OnProgress);
}

void LoadingProgressRect::OnDisable() {
    SceneLoaderBase::OnLoadProgressChange() -= Engine::Action<float>::Bind(this, &LoadingProgressRect::OnProgress);
}

void LoadingProgressRect::OnProgress(float progress) {
    // Just x follows the progress while y stays 1: a progress of 0.25 sets the anchor to (0.25,
    // 1).
    if (transform) transform->SetAnchorMax(Engine::Vector2(progress, 1.0f));
}

}  // namespace Tavro::SceneManagement
