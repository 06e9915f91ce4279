/*
 * Folds canvas group settings into one effective value through a shared upward walk; each query
 * supplies only its own way of combining them.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace Engine {
namespace {
// Calls visit for each enabled group from go upwards, stopping after the object whose group ignores its parents.
template <class F>
void ForEachGroup(const GameObject* go, F&& visit) {
    for (; go; go = go->Parent()) {
        bool stop = false;
        for (auto* group : go->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            visit(*group);
            // Only noted here, so other groups on the same object still count. Alphas 0.5 and 0.8
            // on one object give 0.4 even if the first ignores its parents.
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop) return;
    }
}
}  // namespace

void CanvasGroup::SetAlpha(float value) {
    // A stored NaN would spread through every product EffectiveAlpha forms with this group.
    if (std::isnan(value)) return;
    alpha_ = Mathf::Clamp01(value);
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float alpha = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
    return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
    bool value = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { value = value && g.Interactable(); });
    return value;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
    bool value = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { value = value && g.BlocksRaycasts(); });
    return value;
}

}  // namespace Engine
