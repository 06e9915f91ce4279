#include "tavro/core/gui/OrderedGameObject.h"

#include "engine/core/GameObject.h"
#include "tavro/core/gui/OrderedViewsManager.h"

namespace Tavro {

void OrderedGameObject::OnEnable() {
    if (ignoreNext) {
        ignoreNext = false;
        return;
    }
    OrderedViewsManager::AddView(this, order);
    ignoreNext = false;
}

void OrderedGameObject::OnDisable() {
    if (ignoreNext) {
        ignoreNext = false;
        return;
    }
    OrderedViewsManager::RemoveView(this);
    ignoreNext = false;
}

void OrderedGameObject::OnDestroy() { OrderedViewsManager::RemoveView(this); }

bool OrderedGameObject::WillSwitch(bool active) const {
    const Engine::GameObject* go = gameObject();
    const Engine::GameObject* parent = go->Parent();
    const bool willBeOn = active && Enabled() && (!parent || parent->ActiveInHierarchy());
    return willBeOn != IsActiveAndEnabled();
}

void OrderedGameObject::OnVisibilityChanged(bool visible) {
    // Only a switch that really calls OnEnable or OnDisable may be skipped there, or the flag would swallow the
    // next change made by other code.
    if (WillSwitch(visible)) ignoreNext = true;
    gameObject()->SetActive(visible);
    if (visible)
        OnShown.Raise();
    else
        OnHide.Raise();
}

}  // namespace Tavro
