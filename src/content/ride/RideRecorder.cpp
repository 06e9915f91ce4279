/*
 * Measures the ride one physics step at a time and keeps the result in a single report. Setup
 * clears the report and decides which optional parts exist: race figures when there is a level,
 * traffic figures when there is a traffic controller. FixedUpdate then advances the time,
 * distance, laps and crash state before calling RecordRace and RecordTraffic, which use those
 * fresh values. Coin and bonus pick-ups arrive between steps through an event held from Setup
 * until OnDestroy.
 */
#include "content/ride/RideRecorder.h"

#include <algorithm>
#include <cmath>

#include "content/ride/TrafficWitness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scenes/SceneManager.h"
#include "engine/spline/PathHolder.h"
#include "game/common/GameContext.h"
#include "game/currency/CurrencyManager.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelRewardController.h"
#include "game/levels/bonuses/Bonus.h"
#include "game/levels/ui/LevelView.h"
#include "game/levels/ui/RestartPanel.h"
#include "game/traffic/TrafficController.h"
#include "game/traffic/TrafficVehicle.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace Content::Ride {

namespace {

using Game::Scripts::Currency::CurrencyType;
using Game::Scripts::Levels::BonusType;
using Game::Scripts::Levels::LevelController;

constexpr float kRespawnJump = 20.0f;  // m in one physics step
constexpr int32_t kBotSampleSeconds = 10;

// Counts as 0 coins when there is no currency manager.
int32_t Wallet() {
    auto* wallet = Game::Scripts::Common::GameContext::CurrencyManager();
    return wallet ? wallet->GetCurrency(CurrencyType::Coins) : 0;
}

}  // namespace

int32_t ActiveBots() {
    int32_t count = 0;
    for (auto* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
        for (auto* car : root->GetComponentsInChildren<Game::Scripts::Traffic::TrafficVehicle>())
            if (car->Enabled()) ++count;
    return count;
}

RideRecorder::RideRecorder()
    : onPickUp_([this](BonusType type) {
          // Pick-ups are counted only while the report has a race part.
          if (!report_.race) return;
          if (type == BonusType::Points500 || type == BonusType::Points1500) ++report_.race->pickups;
          else ++report_.race->bonuses;
      }) {}

void RideRecorder::Setup(Game::Scripts::Vehicles::SplinePlayerMotorcycle* bike, Engine::PathHolder* road) {
    bike_ = bike;
    road_ = road;
    report_ = {};
    runCoins_ = 0;
    // Starts from the bike's present place on the path, so the first step does not count the
    // stretch from the path's start as ridden.
    if (bike && road) previous_ = road->Path().FastClosestDistance(bike->transform()->Position()).distance;
    if (LevelController::Instance()) {
        report_.race.emplace();
        report_.race->walletBefore = report_.race->walletAfter = Wallet();
        // The flag keeps a second Setup from subscribing again, which would count each pick-up
        // twice.
        if (!subscribed_) Game::Scripts::Levels::Bonus::OnBonusPickUp += onPickUp_;
        subscribed_ = true;
    }
    if (bike && Game::Scripts::Traffic::TrafficController::Instance()) {
        report_.traffic.emplace();
        witness_ = bike->gameObject()->GetComponent<TrafficWitness>();
        // Reuses a witness already on the bike, so setting up again does not add another.
        if (!witness_) witness_ = bike->gameObject()->AddComponent<TrafficWitness>();
    }
}

void RideRecorder::OnDestroy() {
    if (subscribed_) Game::Scripts::Levels::Bonus::OnBonusPickUp -= onPickUp_;
    subscribed_ = false;
}

void RideRecorder::RecordRace() {
    auto& race = *report_.race;
    race.walletAfter = Wallet();
    auto* level = LevelController::Instance();
    if (!level) return;
    auto* rewards = level->rewardController();
    const int32_t coins = rewards ? rewards->GetAmountOfCurrency(CurrencyType::Coins) : 0;
    // A drop in the level's coins is read as the end of a run. If they go 80, 120, 0, the step at
    // 0 makes runs 2 and runCoins 120.
    if (coins < runCoins_) {  // banked: a new run
        ++race.runs;
        // Follows the live count during the first run only; from then on runCoins changes just
        // when a run ends.
        race.runCoins = runCoins_;
    } else if (race.runs == 1) {
        race.runCoins = coins;
    }
    runCoins_ = coins;
    race.score = std::max(race.score, coins);
    auto* view = level->m_view.Get();
    auto* panel = view ? view->m_restartPanel.Get() : nullptr;
    // Only the first showing is timed; later ones leave restartPanelAt as it is.
    if (panel && panel->gameObject()->ActiveInHierarchy() && !race.restartPanelShown) {
        race.restartPanelShown = true;
        race.restartPanelAt = report_.seconds;
    }
}

void RideRecorder::RecordTraffic() {
    auto& traffic = *report_.traffic;
    // The number of samples taken sets the next due time: with two stored, the third is due at 30
    // s.
    const auto next = static_cast<int32_t>(traffic.activeBots.size() + 1) * kBotSampleSeconds;
    // On the run's clock, not the ride's, which starts a little later; half a step early, so a sample lands on
    // its step despite the float sum of steps.
    if (Engine::Time::UnscaledTime() + 0.5f * Engine::Time::FixedDeltaTime() >= static_cast<float>(next))
        traffic.activeBots.push_back({next, ActiveBots()});
    if (auto* witness = witness_.Get()) {
        const auto& passes = witness->passes();
        traffic.overtakes = passes.overtakes;
        traffic.overtakeCoins = passes.overtakeCoins;
        traffic.nearMisses = passes.nearMisses;
        traffic.nearMissCoins = passes.nearMissCoins;
        // Relies on FixedUpdate having set the crash flag earlier in the same step. Once a cause
        // is stored, later contacts do not replace it.
        if (report_.crashed && traffic.crashCause.empty()) traffic.crashCause = witness->hardestContact();
    }
}

void RideRecorder::FixedUpdate() {
    if (!bike_ || !road_) return;
    const auto& path = road_->Path();
    const float length = path.Length();
    report_.seconds += Engine::Time::FixedDeltaTime();
    const float d = path.FastClosestDistance(bike_->transform()->Position()).distance;
    float step = d - previous_;
    // The path distance wraps at the start line. On a 1000 m path, going from 990 to 5 gives a
    // step of -985; adding the length makes it 15 m forward and one lap. The next branch mirrors
    // this for riding backwards, so rocking over the line does not gain laps.
    if (previous_ > 0.9f * length && d < 0.1f * length) {
        ++report_.laps;
        step += length;
    } else if (previous_ < 0.1f * length && d > 0.9f * length) {
        --report_.laps;
        step -= length;
    }
    // Updated even when the step is thrown out below, so the ride goes on measuring from the
    // respawn point.
    previous_ = d;
    // A jump no bike rides in one step is a respawn: it moves the bike, not the ride.
    if (std::fabs(step) < kRespawnJump) report_.distance += step;
    // Speed and gears are taken only while the bike is not crushed, so the tumble after a crash
    // cannot set a top speed.
    if (!bike_->Crushed()) {
        report_.topSpeedKmh = std::max(report_.topSpeedKmh, std::fabs(bike_->speed()) * 3.6f);
        if (bike_->currentGear() != 0) report_.gears.insert(bike_->currentGear());  // 0 while shifting
    }
    if (bike_->Crushed() && !report_.crashed) {
        report_.crashed = true;
        report_.crashedAt = report_.seconds;
    }
    if (report_.race) RecordRace();
    if (report_.traffic) RecordTraffic();
}

}  // namespace Content::Ride
