/*
 * Switches scenes in two phases, so that the old scene is unloaded before the target begins to
 * load. Once the screen is dark, OnScreenDark notes the current scene and starts EmptyScene, which
 * creates an empty scene, unloads the old one and then asks the offers. The base class starts Load
 * at once or when the ad has closed, and that routine brings in the target and completes.
 */
#include "tavro/core/scenemanagement/TransitionViaEmpty.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"
#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::SceneManagement {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

// The negative duration selects the settings' value for both fades.
TransitionViaEmpty::TransitionViaEmpty(std::string scene) : TransitionHandler(std::move(scene), -1.0f) {}

void TransitionViaEmpty::PrepareTransition() {
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Prepare transition via empty");
    auto self = Self<TransitionViaEmpty>();
    FadeToDark(fade_color, [self] { self->OnScreenDark(); });
}

void TransitionViaEmpty::OnScreenDark() {
    ScreenObscured();
    if (stopped || completed) return;
    if (visible_loading_ui) ServiceFade::ShowLoadingUI();
    SceneLoaderBase::ChangeLoadProgress(0.01f);
    // Noted now because EmptyScene needs the old name twice, to unload the scene and to tell the
    // offers where the switch starts.
    current_scene = SceneLoaderBase::GetCurrentSceneName();
    CoroutineHandler::Start(EmptyScene(Self<TransitionViaEmpty>()), false);
}

Engine::Routine TransitionViaEmpty::EmptyScene(std::shared_ptr<TransitionViaEmpty> self) {
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Load empty scene");
    Engine::SceneManager::CreateScene(SceneLoaderBase::none_scene);
    Engine::AsyncOperationPtr unload = Engine::SceneManager::UnloadSceneAsync(self->current_scene);
    while (unload && !unload->IsDone()) {
        // Unloading fills the first half of the bar: 0.8 shows as 0.4.
        SceneLoaderBase::ChangeLoadProgress(unload->Progress() * 0.5f);
        co_await Engine::NextFrame{};
    }
    // This routine is not kept in loadAction, so Stop does not halt it and it has to notice the
    // stop itself.
    if (self->stopped || self->completed) co_return;
    // The ad shows over the empty scene.
    if (self->CheckAllOffers(self->current_scene) == OfferReply::ShowWithAds) ServiceFade::SetAlpha(0.0f);
}

Engine::Routine TransitionViaEmpty::LoadAction() { return Load(Self<TransitionViaEmpty>()); }

Engine::Routine TransitionViaEmpty::Load(std::shared_ptr<TransitionViaEmpty> self) {
    // Takes back the zero alpha that EmptyScene sets for an ad, so the target loads behind a dark
    // screen.
    ServiceFade::SetAlpha(1.0f);
    const double t0 = Engine::Time::RealtimeSinceStartupAsDouble();
    co_await self->WaitForLoadables();
    self->operation = self->LoadTargetScene();
    if (!self->operation) co_return;
    self->operation->SetAllowSceneActivation(self->allow_done_transition);
    co_await self->WaitAnimationRemainder(t0);
    while (!self->operation->IsDone()) {
        // Loading starts at 0.6, above the unloading half; 0.5 shows as 0.85, and 0.9 would give
        // 1.05 and is capped at 1.
        SceneLoaderBase::ChangeLoadProgress(std::min(self->operation->Progress() * 0.5f + 0.6f, 1.0f));
        co_await Engine::NextFrame{};
    }
    SceneLoaderBase::ChangeLoadProgress(1.0f);
    while (!self->allow_done_transition || !SceneLoaderBase::IsSceneActive(self->target_scene))
        co_await Engine::NextFrame{};
    self->Report(TransitionStep::Activated);
    self->Complete();
}

}  // namespace Tavro::SceneManagement
