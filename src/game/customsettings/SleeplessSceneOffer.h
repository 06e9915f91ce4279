#pragma once
#include "tavro/core/scenemanagement/SleeplessSceneBaseOffer.h"

namespace Tavro::SceneManagement {

// The game's keep-awake offer: created when the scene loader first needs its offers, it sets the screen to
// never sleep for the rest of the run and, reporting itself empty, is never registered.
class SleeplessSceneOffer : public SleeplessSceneBaseOffer {
public:
    const SceneNames* ScenesList() const override { return &slepless_scenes; }
    bool IsNeverSleepScreen() const override { return true; }

private:
    SceneNames slepless_scenes;
};

}  // namespace Tavro::SceneManagement
