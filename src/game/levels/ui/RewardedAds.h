#pragma once
#include "engine/events/Action.h"

namespace Game::Scripts::Levels {

// PENDING(RewardedAds): the ads facade has neither rewarded ads nor the ads-enabled flag yet; the restart panel
// asks this stand-in, which has no ad network: ads are off, and a requested ad stays pending until a test ends it.
class RewardedAds {
public:
    static bool IsAdsEnabled();
    // Runs success when the ad was watched, failure (when set) otherwise. A second request while one is
    // pending replaces it.
    static void ShowRewardedAd(Engine::Action<> success, Engine::Action<> failure);
    static bool IsRewardedAdPending();

    // Test hooks.
    static void SetAdsEnabledForTests(bool enabled);
    static void FinishRewardedAdForTests(bool watched);
    static void ResetForTests();
};

}  // namespace Game::Scripts::Levels
