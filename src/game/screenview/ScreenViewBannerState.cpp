/*
 * Applies a banner setting whenever the view raises showing, listening only while this component
 * is enabled.
 */
#include "game/screenview/ScreenViewBannerState.h"

#include "engine/core/GameObject.h"
#include "engine/events/Action.h"
#include "tavro/ads/AdsManager.h"

namespace Game::Scripts::ScreenViews {
namespace {
using Listener = Engine::Action<>;
}

void ScreenViewBannerState::Awake() {
    // The lookup has to happen before OnEnable, which subscribes only if a view is set.
    if (!m_view.Get()) m_view = GetComponent<ScreenView>();
}

void ScreenViewBannerState::OnEnable() {
    if (auto* view = m_view.Get()) view->showing.Add(Listener::Bind(this, &ScreenViewBannerState::OnViewShowing));
}

void ScreenViewBannerState::OnDisable() {
    if (auto* view = m_view.Get()) view->showing.Remove(Listener::Bind(this, &ScreenViewBannerState::OnViewShowing));
}

// Nothing runs when the view hides, so the setting stays until something else changes the banner.
void ScreenViewBannerState::OnViewShowing() {
    if (m_bannerAllowed)
        Tavro::AdsManager::ShowSmallBanner(m_bannerPosition);
    else
        Tavro::AdsManager::HideSmallBanner();
}

}  // namespace Game::Scripts::ScreenViews
