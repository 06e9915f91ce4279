#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/screenview/ScreenView.h"
#include "tavro/ads/AdPosition.h"

namespace Game::Scripts::ScreenViews {

// Sets the small banner for its screen's time on screen: shown at its position or hidden, each time the
// screen begins to show.
class ScreenViewBannerState : public Engine::Behaviour {
public:
    // Editor fields.
    bool m_bannerAllowed = true;
    Tavro::AdPosition m_bannerPosition = Tavro::AdPosition::TopCenter;
    Engine::Ref<ScreenView> m_view;  // the ScreenView on the same object when left empty

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnViewShowing();
};

}  // namespace Game::Scripts::ScreenViews
