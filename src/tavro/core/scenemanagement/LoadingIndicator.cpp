/*
 * Mirrors the loader's progress in an image's fill amount, from OnEnable, which starts it at
 * empty, until OnDisable; without an image the values are dropped.
 */
#include "tavro/core/scenemanagement/LoadingIndicator.h"

#include "engine/core/GameObject.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"

namespace Tavro::SceneManagement {

void LoadingIndicator::Awake() { indicator = GetComponent<Engine::Image>(); }

void LoadingIndicator::OnEnable() {
    if (indicator) indicator->SetFillAmount(0.0f);
    SceneLoaderBase::OnLoadProgressChange() += Engine::Action<float>::Bind(this, &LoadingIndicator::OnProgress);
}

void LoadingIndicator::OnDisable() {
    // Removal goes by equality, so object and method must match those bound in OnEnable.
    SceneLoaderBase::OnLoadProgressChange() -= Engine::Action<float>::Bind(this, &LoadingIndicator::OnProgress);
}

void LoadingIndicator::OnProgress(float progress) {
    if (indicator) indicator->SetFillAmount(progress);
}

}  // namespace Tavro::SceneManagement
