/*
 * Finds or adds the button when the component wakes, and subscribes the click handler to it.
 */
#include "tavro/core/gui/ButtonClickHandler.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "tavro/core/screen/RectTransformUtils.h"

namespace Tavro {

void ButtonClickHandler::Awake() {
    rectTransform = GetComponent<Engine::RectTransform>();
    button = GetComponent<Engine::Button>();
    if (!button) button = gameObject()->AddComponent<Engine::Button>();
    // Bound through the virtual method, so the subclass's override runs; without this Awake the
    // component hears no clicks.
    button->onClick() += Engine::Action<>::Bind(this, &ButtonClickHandler::OnButtonClick);
    if (auto* animator = GetComponent<Engine::Animator>())
        animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    if (center_pivot && rectTransform) RectTransformUtils::CenterPivot(rectTransform.Get());
}

}  // namespace Tavro
