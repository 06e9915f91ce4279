#pragma once
#include <string_view>

#include "engine/events/Action.h"
#include "tavro/core/SafeEvent.h"
#include "tavro/core/ads/AdTypeFlags.h"
#include "tavro/core/services/EventAccessor.h"

namespace Tavro::ADS::Core {

// The ad state shared between the framework and the ad layer: the enabled ad types (saved under
// "typesadsavailable"), whether ads play muted, and whether a full-screen ad is on screen. The state is
// settled at first use as if InitAndGetAd(Everything, None) had been called. Main thread only.
class AdsInterop {
public:
    static constexpr std::string_view enabledAdTypesInPrefs = "typesadsavailable";

    // Records what the ad layer supports and always enables, and settles the enabled types from the saved
    // preference (0 or less: the minimum, above 0: all supported), else from the current types, else all
    // supported. Returns the chosen types before they are narrowed to the supported ones.
    static AdTypeFlags InitAndGetAd(AdTypeFlags supportedAds, AdTypeFlags minimumAds);

    static AdTypeFlags enabledAds();
    // Widened by the minimum and narrowed to the supported types; a change is saved (0 for the minimum),
    // flushed at the next drain of the main-thread queue and announced.
    static void SetEnabledAds(AdTypeFlags value);
    static AdTypeFlags minimumAds();
    static AdTypeFlags supportedAds();

    static bool muteSounds();
    // Announced on change only.
    static void SetMuteSounds(bool value);

    static bool isFullscreenAdVisible();
    // Announced on every report, also when the value is unchanged.
    static void SetIsFullscreenAdVisible(bool value);

    // Ads beyond the minimum are enabled, in the editor or on a mobile platform.
    static bool AllowAdditionalAd();

    static EventAccessor<Engine::Action<AdTypeFlags>> OnEnabledAdsChanged();
    static EventAccessor<Engine::Action<bool>> OnMuteSoundsChanged();
    static EventAccessor<Engine::Action<bool>> OnFullscreenAdVisibilityChanged();

    // Test hook: forgets every listener and settles the state again from the preferences, as at first use.
    static void ResetForTests();
};

}  // namespace Tavro::ADS::Core
