/*
 * Keeps at most one ad request in state shared by the whole program: a request stores its two
 * callbacks, and finishing it runs the one that matches the outcome.
 */
#include "game/levels/ui/RewardedAds.h"

#include <optional>
#include <utility>

namespace Game::Scripts::Levels {
namespace {

struct PendingAd {
    Engine::Action<> success;
    Engine::Action<> failure;
};

bool s_adsEnabled = false;
std::optional<PendingAd> s_pending;

}  // namespace

bool RewardedAds::IsAdsEnabled() { return s_adsEnabled; }

void RewardedAds::ShowRewardedAd(Engine::Action<> success, Engine::Action<> failure) {
    s_pending = PendingAd{std::move(success), std::move(failure)};
}

bool RewardedAds::IsRewardedAdPending() { return s_pending.has_value(); }

void RewardedAds::SetAdsEnabledForTests(bool enabled) { s_adsEnabled = enabled; }

void RewardedAds::FinishRewardedAdForTests(bool watched) {
    if (!s_pending) return;
    PendingAd ad = std::move(*s_pending);
    // The slot is emptied before the callback runs, so a callback that requests another ad leaves
    // that request pending.
    s_pending.reset();
    Engine::Action<>& callback = watched ? ad.success : ad.failure;
    if (callback) callback();
}

void RewardedAds::ResetForTests() {
    s_adsEnabled = false;
    s_pending.reset();
}

}  // namespace Game::Scripts::Levels
