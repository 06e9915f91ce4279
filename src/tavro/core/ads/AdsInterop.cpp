/*
 * Keeps the enabled ad types, the mute switch and the fullscreen-ad state in one shared State and
 * tells listeners of changes. Access goes through S(), whose first call runs Init with full
 * support and no minimum, so a saved preference is applied before any value is read. InitAndGetAd
 * then runs Init again with the caller's limits. SetEnabled limits, saves and announces changes to
 * the enabled types.
 */
#include "tavro/core/ads/AdsInterop.h"

#include <cstdint>

#include "engine/core/Platform.h"
#include "engine/io/Prefs.h"
#include "tavro/core/Utils.h"
#include "tavro/core/services/NextFrameCall.h"

namespace Tavro::ADS::Core {
namespace {

struct State {
    SafeEvent<Engine::Action<AdTypeFlags>> enabledAdsChange;
    SafeEvent<Engine::Action<bool>> mutedSoundsChange;
    SafeEvent<Engine::Action<bool>> fullscreenAdVisibilityChanged;
    AdTypeFlags enabledAdsFlags = AdTypeFlags::None;
    bool muteSoundsField = false;
    bool fullscreenAdVisibleField = false;
    AdTypeFlags minimumAds = AdTypeFlags::None;
    AdTypeFlags supportedAds = AdTypeFlags::None;
};

void SetEnabled(State& s, AdTypeFlags value) {
    // The minimum is added before the mask, so supportedAds has the last word: value 2, minimum 1
    // and supported 6 give (2 | 1) & 6 = 2.
    value = (value | s.minimumAds) & s.supportedAds;
    if (value == s.enabledAdsFlags) return;
    // The minimum is stored as 0 because Init reads the number as a switch: above 0 means
    // supported, else minimum.
    Engine::Prefs::SetInt(AdsInterop::enabledAdTypesInPrefs,
                          value == s.minimumAds ? 0 : static_cast<int32_t>(value));
    NextFrameCall::SavePrefs();
    // Set before Invoke so that a listener reading enabledAds sees the new value.
    s.enabledAdsFlags = value;
    s.enabledAdsChange.Invoke(value);
}

AdTypeFlags Init(State& s, AdTypeFlags supported, AdTypeFlags minimum) {
    s.supportedAds = supported;
    s.minimumAds = minimum;
    const AdTypeFlags current = s.enabledAdsFlags;
    AdTypeFlags chosen;
    if (Engine::Prefs::HasKey(AdsInterop::enabledAdTypesInPrefs))
        chosen = Engine::Prefs::GetInt(AdsInterop::enabledAdTypesInPrefs) > 0 ? supported : minimum;
    else
        chosen = current != AdTypeFlags::None ? current : supported;
    if (current != AdTypeFlags::None) {
        SetEnabled(s, chosen);
        return chosen;
    }
    // With nothing enabled so far, the value is assigned with no save and no event.
    s.enabledAdsFlags = (chosen | minimum) & supported;
    return s.enabledAdsFlags;
}

State& Fresh(State& s) {
    Init(s, AdTypeFlags::Everything, AdTypeFlags::None);
    return s;
}

State& S() {
    static State state;
    // Runs once, on the first call. Fresh and Init take the State as a parameter, since calling
    // S() from them would re-enter this unfinished initialisation.
    static State& settled = Fresh(state);
    return settled;
}

}  // namespace

AdTypeFlags AdsInterop::InitAndGetAd(AdTypeFlags supportedAds, AdTypeFlags minimumAds) {
    return Init(S(), supportedAds, minimumAds);
}

AdTypeFlags AdsInterop::enabledAds() { return S().enabledAdsFlags; }
void AdsInterop::SetEnabledAds(AdTypeFlags value) { SetEnabled(S(), value); }
AdTypeFlags AdsInterop::minimumAds() { return S().minimumAds; }
AdTypeFlags AdsInterop::supportedAds() { return S().supportedAds; }

bool AdsInterop::muteSounds() { return S().muteSoundsField; }

void AdsInterop::SetMuteSounds(bool value) {
    State& s = S();
    if (s.muteSoundsField == value) return;
    s.muteSoundsField = value;
    s.mutedSoundsChange.Invoke(value);
}

bool AdsInterop::isFullscreenAdVisible() { return S().fullscreenAdVisibleField; }

// Unlike SetMuteSounds, this notifies on each call, even when the value is unchanged.
void AdsInterop::SetIsFullscreenAdVisible(bool value) {
    State& s = S();
    s.fullscreenAdVisibleField = value;
    s.fullscreenAdVisibilityChanged.Invoke(value);
}

bool AdsInterop::AllowAdditionalAd() {
    const State& s = S();
    if (s.enabledAdsFlags == AdTypeFlags::None || s.enabledAdsFlags == s.minimumAds) return false;
    return Utils::isEditor() || Engine::Platform::IsMobile();
}

EventAccessor<Engine::Action<AdTypeFlags>> AdsInterop::OnEnabledAdsChanged() {
    return EventAccessor<Engine::Action<AdTypeFlags>>(S().enabledAdsChange);
}

EventAccessor<Engine::Action<bool>> AdsInterop::OnMuteSoundsChanged() {
    return EventAccessor<Engine::Action<bool>>(S().mutedSoundsChange);
}

EventAccessor<Engine::Action<bool>> AdsInterop::OnFullscreenAdVisibilityChanged() {
    return EventAccessor<Engine::Action<bool>>(S().fullscreenAdVisibilityChanged);
}

void AdsInterop::ResetForTests() {
    State& s = S();
    s.enabledAdsChange.Clear();
    s.mutedSoundsChange.Clear();
    s.fullscreenAdVisibilityChanged.Clear();
    // None sends Init down its silent path. A saved preference is left in place and still decides
    // what Fresh enables.
    s.enabledAdsFlags = AdTypeFlags::None;
    s.muteSoundsField = false;
    s.fullscreenAdVisibleField = false;
    Fresh(s);
}

}  // namespace Tavro::ADS::Core
