/*
 * Registers the component as an ordered view while it is enabled and turns each visibility change
 * into a show or hide event. Deprecation warnings are switched off before the include because the
 * class itself is marked deprecated.
 */
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include "tavro/core/obsoletesupport/ExternalLinkComponent.h"

#include "tavro/core/gui/OrderedViewsManager.h"

namespace Tavro {

void ExternalLinkComponent::OnEnable() { OrderedViewsManager::AddView(this, is_static ? staticOrder : 0); }

void ExternalLinkComponent::OnDisable() { OrderedViewsManager::RemoveView(this); }

void ExternalLinkComponent::OnVisibilityChanged(bool visible) { Show(visible); }

void ExternalLinkComponent::Show(bool visible) {
    if (visible)
        OnExternalLinkShow.Raise();
    else
        OnExternalLinkHide.Raise();
}

}  // namespace Tavro
