#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Tavro::SceneManagement {

// Shows the loading progress of the running transition as a percentage with one decimal ("42.5 %").
class LoadingPercent : public Engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static std::string Format(float progress);

    Engine::Ref<Engine::Text> percent_field;

private:
    void OnProgress(float progress);
};

}  // namespace Tavro::SceneManagement
