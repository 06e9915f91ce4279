/*
 * Ties a component to the toggle on its object: Awake finds or adds the toggle and subscribes
 * OnValueChanged, which subclasses implement. SetToggle relies on Awake having run.
 */
#include "tavro/core/gui/ToggleButton.h"

#include "engine/animation/Animator.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "tavro/core/screen/RectTransformUtils.h"

namespace Tavro {

void ToggleButton::Awake() {
    rectTransform = GetComponent<Engine::RectTransform>();
    toggle = GetComponent<Engine::Toggle>();
    if (!toggle) toggle = gameObject()->AddComponent<Engine::Toggle>();
    toggle->onValueChanged() += Engine::Action<bool>::Bind(this, &ToggleButton::OnValueChanged);
    if (auto* animator = GetComponent<Engine::Animator>())
        animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    if (center_pivot && rectTransform) RectTransformUtils::CenterPivot(rectTransform.Get());
}

void ToggleButton::SetToggle(bool value) {
    ENGINE_ASSERT(toggle, "the toggle is taken when the component is created");
    // Goes through the notifying setter, so a change made here also reaches this object's
    // OnValueChanged.
    if (toggle) toggle->SetIsOn(value);
}

}  // namespace Tavro
