/*
 * Configures the tween engine at start-up and ties it to the game's pause. The registration runs
 * InitDefault at the after-scene-load stage, and that subscribes OnPause to the pause manager. A
 * pause then records in pausedTweens what it stopped, and the next resume plays and empties that
 * record.
 */
#include "tavro/core/initialize/TweenSettingsInit.h"

#include <algorithm>

#include "engine/core/Startup.h"
#include "engine/events/Action.h"
#include "engine/tween/Tweens.h"
#include "tavro/core/AwakeStatic.h"
#include "tavro/core/services/PauseManager.h"
#include "tavro/core/utility/EditorBridge.h"

namespace Tavro::Initialize {
namespace {
const Engine::StartupRegistration s_registration(Engine::StartupStage::AfterSceneLoad,
                                                 "TweenSettingsInit.InitDefault", &TweenSettingsInit::InitDefault);
}  // namespace

void TweenSettingsInit::InitDefault() {
    AwakeStatic::Done(typeid(TweenSettingsInit));
    if (Utility::EditorBridge::isEditor())
        Engine::Tweens::Init(false, Engine::Tweens::SafeMode(), Engine::TweenLogLevel::Verbose);
    else
        Engine::Tweens::Init(false, true, Engine::TweenLogLevel::ErrorsOnly);
    // One instance, so that a second start-up subscribes nothing new.
    static const Engine::Action<bool> handler = [](bool paused) { OnPause(paused); };
    PauseManager::OnPause() += handler;
}

void TweenSettingsInit::OnPause(bool paused) {
    if (paused) {
        // Taken before PauseAll, because afterwards tweens paused by other code could not be told
        // from those stopped here.
        std::vector<Engine::Tween> before = Engine::Tweens::PausedTweens();
        // Leaves pausedTweens as it was, so a repeated pause that stops nothing does not lose the
        // tweens recorded by the first.
        if (Engine::Tweens::PauseAll() <= 0) return;
        std::vector<Engine::Tween> stopped;
        for (const auto& tween : Engine::Tweens::PausedTweens())
            if (std::find(before.begin(), before.end(), tween) == before.end()) stopped.push_back(tween);
        pausedTweens = std::move(stopped);
        return;
    }
    if (!pausedTweens) return;
    for (const auto& tween : *pausedTweens) tween.Play();
    // Emptied so that a second resume in a row plays nothing.
    pausedTweens.reset();
}

}  // namespace Tavro::Initialize
