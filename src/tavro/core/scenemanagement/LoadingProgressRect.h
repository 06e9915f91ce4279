#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Tavro::SceneManagement {

// Grows its rectangle from the left edge like a bar with the loading progress of the running transition.
class LoadingProgressRect : public Engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<Engine::RectTransform> transform;

private:
    void OnProgress(float progress);
};

}  // namespace Tavro::SceneManagement
