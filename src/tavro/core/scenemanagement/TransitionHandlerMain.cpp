/*
 * Runs the default switch, in which the target is loaded in place of the current scene with no
 * scene in between. PrepareTransition darkens the screen, OnScreenDark asks the offers through the
 * base class, and the base class starts LoadAction when they let it go on. The Load routine then
 * waits for the loadables, follows the load and its activation, and calls Complete.
 */
#include "tavro/core/scenemanagement/TransitionHandlerMain.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::SceneManagement {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

TransitionHandlerMain::TransitionHandlerMain(std::string scene, float duration)
    : TransitionHandler(std::move(scene), duration) {}

void TransitionHandlerMain::PrepareTransition() {
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Prepare default transition");
    auto self = Self<TransitionHandlerMain>();
    FadeToDark(fade_color, [self] { self->OnScreenDark(); });
}

void TransitionHandlerMain::OnScreenDark() {
    ScreenObscured();
    // Listeners of the obscured event or step may have stopped the transition.
    if (stopped || completed) return;
    CheckAllOffers(SceneLoaderBase::GetCurrentSceneName());
}

Engine::Routine TransitionHandlerMain::LoadAction() { return Load(Self<TransitionHandlerMain>()); }

// Static, with the shared pointer as a parameter, so the coroutine itself keeps the handler alive
// while it is suspended.
Engine::Routine TransitionHandlerMain::Load(std::shared_ptr<TransitionHandlerMain> self) {
    if (self->visible_loading_ui) ServiceFade::ShowLoadingUI();
    SceneLoaderBase::ChangeLoadProgress(0.01f);
    const double t0 = Engine::Time::RealtimeSinceStartupAsDouble();
    co_await self->WaitForLoadables();
    self->operation = self->LoadTargetScene();
    // The screen stays dark and the transition running.
    if (!self->operation) co_return;
    self->operation->SetAllowSceneActivation(self->allow_done_transition);
    co_await self->WaitAnimationRemainder(t0);
    while (!self->operation->IsDone()) {
        // The bar runs slightly ahead of the load: 0.5 shows as 0.55, and from 0.95 on it is
        // capped at 1.
        SceneLoaderBase::ChangeLoadProgress(std::min(self->operation->Progress() + 0.05f, 1.0f));
        co_await Engine::NextFrame{};
    }
    SceneLoaderBase::ChangeLoadProgress(1.0f);
    while (!self->allow_done_transition || !ActiveSceneIs(self->target_scene)) co_await Engine::NextFrame{};
    self->Report(TransitionStep::Activated);
    self->Complete();
}

}  // namespace Tavro::SceneManagement
