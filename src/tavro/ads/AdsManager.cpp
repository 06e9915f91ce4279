/*
 * Keeps the ads state in one shared object: two events, a ready flag and the banner overrides.
 * ShowInternalInterstitial either takes the full screen and raises the shown event, or returns
 * false so that ShowInterstitial queues the close callback. CallbackInterstitialClosed raises the
 * closed event and then releases the full-screen flag, which is kept in AdsInterop. Banner calls
 * only record values for others to read.
 */
#include "tavro/ads/AdsManager.h"

#include "tavro/core/Enums.h"
#include "tavro/core/SafeEvent.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro {
namespace {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;
using ADS::Core::AdsInterop;

struct State {
    SafeEvent<Engine::Action<>> interstitialShowEvent;
    SafeEvent<Engine::Action<>> interstitialClosedEvent;
    bool interstitial_ready = false;
    uint8_t visibleByAPI = 0;
    AdPosition positionByAPI = AdPosition::Undefined;
};

// Built on first use, so the events exist even when a static initialiser elsewhere subscribes
// before this unit's own statics would be ready.
State& S() {
    static State state;
    return state;
}

}  // namespace

bool AdsManager::ShowInternalInterstitial() {
    if (AdsInterop::isFullscreenAdVisible()) {
        // Served: the caller waits for the ad on screen to close.
        TavroDebugExtensions::Error(TavroDebug::ADS, "Show Interstitial failed: Fullscreen Ad already visible");
        return true;
    }
    if (!S().interstitial_ready) {
        TavroDebugExtensions::Log(TavroDebug::ADS, "Show Interstitial failed. Ad not ready.");
        return false;
    }
    // Set before the event, so a shown listener that asks for another interstitial lands in the
    // already-visible branch instead of raising the event again.
    AdsInterop::SetIsFullscreenAdVisible(true);
    S().interstitialShowEvent.Invoke();
    TavroDebugExtensions::Log(TavroDebug::ADS, "Call Show Interstitial");
    return true;
}

void AdsManager::ShowInterstitial() {
    // False means only "not ready". With an ad already on screen the result is true, so no extra
    // close is queued and the caller hears the close of that ad.
    if (!ShowInternalInterstitial()) NextFrameCall::Add(&CallbackInterstitialClosed);
}

void AdsManager::CallbackInterstitialClosed() {
    TavroDebugExtensions::Log(TavroDebug::ADS, "Callback Interstitial Ad Closed");
    S().interstitialClosedEvent.Invoke();
    // Cleared after the event, so closed listeners still see IsDisplayedInterstitial() return true
    // while they run.
    AdsInterop::SetIsFullscreenAdVisible(false);
}

bool AdsManager::IsDisplayedInterstitial() { return AdsInterop::isFullscreenAdVisible(); }

// Reads the same flag as the interstitial query, so the two answers cannot differ.
bool AdsManager::IsDisplayedRewardedVideo() { return AdsInterop::isFullscreenAdVisible(); }

void AdsManager::SetBannerPosition(AdPosition position) {
    S().positionByAPI = position;
    TavroDebugExtensions::Log(TavroDebug::ADS,
                              "Force change banner position to " + Enums::ToString(position) + " until end of scene");
}

void AdsManager::ShowSmallBanner() {
    S().visibleByAPI = 1;
    TavroDebugExtensions::Log(TavroDebug::ADS, "Force show banner until end of scene");
}

void AdsManager::ShowSmallBanner(AdPosition position) {
    SetBannerPosition(position);
    ShowSmallBanner();
}

void AdsManager::HideSmallBanner() {
    S().visibleByAPI = 2;
    TavroDebugExtensions::Log(TavroDebug::ADS, "Force hide banner until end of scene");
}

uint8_t AdsManager::BannerVisibleByAPI() { return S().visibleByAPI; }

AdPosition AdsManager::BannerPositionByAPI() { return S().positionByAPI; }

EventAccessor<Engine::Action<>> AdsManager::OnInterstitialShown() {
    return EventAccessor<Engine::Action<>>(S().interstitialShowEvent);
}

EventAccessor<Engine::Action<>> AdsManager::OnInterstitialClosed() {
    return EventAccessor<Engine::Action<>>(S().interstitialClosedEvent);
}

void AdsManager::SetInterstitialReadyForTests(bool ready) { S().interstitial_ready = ready; }

void AdsManager::CloseInterstitialForTests() {
    if (AdsInterop::isFullscreenAdVisible()) CallbackInterstitialClosed();
}

void AdsManager::ResetForTests() {
    State& s = S();
    s.interstitialShowEvent.Clear();
    s.interstitialClosedEvent.Clear();
    s.interstitial_ready = false;
    s.visibleByAPI = 0;
    s.positionByAPI = AdPosition::Undefined;
}

}  // namespace Tavro
