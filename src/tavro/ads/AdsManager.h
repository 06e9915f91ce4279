#pragma once
#include <cstdint>

#include "engine/events/Action.h"
#include "tavro/ads/AdPosition.h"
#include "tavro/core/services/EventAccessor.h"

namespace Tavro {

// PENDING(AdsMediation): no mediation SDK behind the facade yet.
// The ads facade, as far as the framework's scene switching uses it: there is no mediation SDK yet, so an
// interstitial shows only when a test says one is ready, and banner requests are only recorded. Whatever asks
// for an interstitial always hears it close, at the latest at the next drain of the main-thread queue.
// Main thread only.
class AdsManager {
public:
    // Shows an interstitial when one is ready (the full-screen flag is set first); otherwise queues the close
    // on the main-thread queue. While a full-screen ad is visible it only logs an error.
    static void ShowInterstitial();
    static bool IsDisplayedInterstitial();
    static bool IsDisplayedRewardedVideo();

    // Banner overrides, kept until the end of the scene.
    static void SetBannerPosition(AdPosition position);
    static void ShowSmallBanner();
    static void ShowSmallBanner(AdPosition position);
    static void HideSmallBanner();
    // 0: the scene's rules, 1: forced shown, 2: forced hidden.
    static uint8_t BannerVisibleByAPI();
    static AdPosition BannerPositionByAPI();

    static EventAccessor<Engine::Action<>> OnInterstitialShown();
    static EventAccessor<Engine::Action<>> OnInterstitialClosed();

    // Test hooks: whether an interstitial is ready to show; the shown interstitial closing; everything back to
    // the start (no ad ready, no listeners, no overrides).
    static void SetInterstitialReadyForTests(bool ready);
    static void CloseInterstitialForTests();
    static void ResetForTests();

private:
    static bool ShowInternalInterstitial();
    static void CallbackInterstitialClosed();
};

}  // namespace Tavro
