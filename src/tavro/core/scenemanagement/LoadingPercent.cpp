/*
 * Writes the loader's progress into a text field while the component is enabled; the field starts
 * blank on each OnEnable, until the first value arrives.
 */
#include "tavro/core/scenemanagement/LoadingPercent.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"

namespace Tavro::SceneManagement {

void LoadingPercent::Awake() { percent_field = GetComponent<Engine::Text>(); }

void LoadingPercent::OnEnable() {
    if (percent_field) percent_field->SetText("");
    SceneLoaderBase::OnLoadProgressChange() += Engine::Action<float>::Bind(this, &LoadingPercent::OnProgress);
}

void LoadingPercent::OnDisable() {
    SceneLoaderBase::OnLoadProgressChange() -= Engine::Action<float>::Bind(this, &LoadingPercent::OnProgress);
}

std::string LoadingPercent::Format(float progress) {
    char text[32];
    // A progress of 0.425 gives "42.5 %"; the doubled percent sign prints one, and snprintf cuts
    // at the buffer's size instead of writing past it.
    std::snprintf(text, sizeof text, "%.1f %%", static_cast<double>(progress) * 100.0);
    return text;
}

void LoadingPercent::OnProgress(float progress) {
    if (percent_field) percent_field->SetText(Format(progress));
}

}  // namespace Tavro::SceneManagement
