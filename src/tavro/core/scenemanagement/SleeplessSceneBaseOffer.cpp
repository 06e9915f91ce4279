/*
 * Picks the device's sleep timeout from a list of scene names, acting through the scene offer
 * interface without showing a scene. The checks and TryShow lead to SetSleepTimeout, which writes
 * one platform-wide value, so the last call wins.
 */
#include "tavro/core/scenemanagement/SleeplessSceneBaseOffer.h"

#include "engine/core/Platform.h"

namespace Tavro::SceneManagement {

bool SleeplessSceneBaseOffer::IsEmpty() {
    if (IsNeverSleepScreen()) {
        SetNeverSleep(true);
        return true;
    }
    const SceneNames* list = ScenesList();
    return !list || list->empty();
}

bool SleeplessSceneBaseOffer::IsValid() {
    const SceneNames* list = ScenesList();
    if (list && !list->empty()) return true;
    // Without a list the normal timeout is restored, so an earlier never-sleep does not outlast
    // the offer that set it.
    SetSleepTimeout(false);
    return false;
}

OfferReply SleeplessSceneBaseOffer::TryShow(const std::string& current_scene, const std::string& target_scene) {
    // Reloading the current scene leaves the timeout as it is.
    if (target_scene != current_scene) SetSleepTimeout(IsNotSleep(target_scene));
    return OfferReply::Skipped;
}

bool SleeplessSceneBaseOffer::IsNotSleep(const std::string& target_scene) const {
    const SceneNames* list = ScenesList();
    return list && list->contains(target_scene);
}

void SleeplessSceneBaseOffer::SetNeverSleep(bool never_sleep) { SetSleepTimeout(never_sleep); }

void SleeplessSceneBaseOffer::SetSleepTimeout(bool never_sleep) {
    Engine::Platform::SetSleepTimeout(never_sleep ? Engine::SleepTimeout::NeverSleep : sleep_timeout_seconds);
}

}  // namespace Tavro::SceneManagement
