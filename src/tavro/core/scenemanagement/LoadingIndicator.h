#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Tavro::SceneManagement {

// Fills its image with the loading progress of the running transition.
class LoadingIndicator : public Engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<Engine::Image> indicator;

private:
    void OnProgress(float progress);
};

}  // namespace Tavro::SceneManagement
