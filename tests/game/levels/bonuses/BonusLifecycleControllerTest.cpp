/*
 * Drives bonus pick-ups through a small race scene and checks what each one changes: coins, reward
 * multiplier, traffic, time scale or motorcycle boost. A raised Bonus::OnBonusPickUp reaches the
 * lifecycle controller, which runs the activator listed for that type, plays the pick-up sound and
 * posts a BonusEvent that the fixture records. Points act at once, time-scale bonuses hand over a
 * timed entry, and the other bonuses stay running until their time is up or something stops them.
 * The last two tests start one stage earlier, at the trigger contact with a pick-up in the scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/currency/CurrencyManager.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelRewardController.h"
#include "game/levels/TimeScaleController.h"
#include "game/levels/bonuses/Bonus.h"
#include "game/levels/bonuses/BonusLifecycleController.h"
#include "game/levels/bonuses/BonusViewSystem.h"
#include "game/levels/bonuses/DoublePointsBonusActivator.h"
#include "game/levels/bonuses/MaxPowerBonusActivator.h"
#include "game/levels/bonuses/NoTrafficBonusActivator.h"
#include "game/levels/bonuses/PointsBonusActivator.h"
#include "game/levels/bonuses/SlowMotionBonusActivator.h"
#include "game/levels/bonuses/TemporaryBonusView.h"
#include "game/levels/bonuses/TimeScaleMotionBonusActivator.h"
#include "game/levels/powerups/ProbabilityObjectList.h"
#include "game/levels/powerups/RoadObjectSpawner.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/specialtasks/BonusEvent.h"
#include "game/traffic/TrafficController.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "support/FakeRoadBike.h"
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/audio/AudioFixture.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/localization/LocalizationStorage.h"

using namespace Engine;
using namespace Game::Scripts::Levels;
using Game::QuestsModule::Scripts::Core::QuestsContext;
using Game::QuestsModule::Scripts::QuestsImplementations::SpecialTasks::BonusEvent;
using Game::Scripts::Currency::CurrencyType;
using Game::Scripts::Traffic::TrafficController;
using Game::Scripts::Vehicles::PlayerController;
using Game::Scripts::Vehicles::SplinePlayerMotorcycle;
using TestSupport::FakeRoadBike;

namespace {

// Both overloads do nothing, so no saved language is looked up here and the manager is left with
// the English passed to Initialize().
class SilentStorage : public Tavro::Localization::LocalizationStorage {
public:
    void InitLanguage() override {}
    void InitLanguage(Languages::Language) override {}
};

// A race scene with the level's controllers, one activator per tested type, the pick-up sound and a bike.
// Frames are 0.25 s.
class BonusLifecycleControllerTest : public TavroTests::FrameworkAudioTest {
protected:
    void SetUp() override {
        FrameworkAudioTest::SetUp();
        Tavro::LocalizationManager::ResetForTests();
        Tavro::LocalizationManager::Initialize(std::make_unique<SilentStorage>(), Languages::Language::English);
        Tavro::LocalizationManager::AddSound(Clip(2.0f, "BonusPickup"), false);
        // At 0.25 s an easing rate of 10 covers more than the whole distance, so one step lands on
        // the target scale; the time-scale tests below rely on that.
        Runner().SetFrameTime(0.25f);
        // Player and bike keep the address of this path, so it is a fixture member that outlives
        // TearDown().
        road = VertexPath({{0, 0, 0}, {0, 0, 250}, {250, 0, 250}, {250, 0, 0}}, true);
        {
            Application::BuildScope scope;
            auto* go = GameObject::Create("Level");
            rewards = go->AddComponent<LevelRewardController>();
            player = go->AddComponent<PlayerController>();
            player->m_path = &road;
            traffic = go->AddComponent<TrafficController>();
            timeScale = go->AddComponent<TimeScaleController>();
            level = go->AddComponent<LevelController>();
            level->m_rewardController = rewards;
            level->m_playerController = player;
            level->m_trafficController = traffic;
            level->m_timeScaleController = timeScale;

            auto* bonuses = GameObject::Create("Bonuses");
            points = bonuses->AddComponent<PointsBonusActivator>();
            points->_bonusType = BonusType::Points500;
            points->_bonusValue = 500;
            doublePoints = Temporary<DoublePointsBonusActivator>(bonuses, BonusType::DoublePoints);
            noTraffic = Temporary<NoTrafficBonusActivator>(bonuses, BonusType::NoTraffic);
            slowMotion = Temporary<SlowMotionBonusActivator>(bonuses, BonusType::SlowMotion);
            fastMotion = Temporary<TimeScaleMotionBonusActivator>(bonuses, BonusType::FastMotion);
            maxPower = Temporary<MaxPowerBonusActivator>(bonuses, BonusType::MaxPower);
            lifecycle = bonuses->AddComponent<BonusLifecycleController>();
            lifecycle->_instantBonusActivators = {points};
            // The null in front makes the temporary bonus tests look past an empty slot as well.
            lifecycle->_temporaryBonusActivators = {nullptr, doublePoints, noTraffic, slowMotion, fastMotion, maxPower};
            lifecycle->_playerController = player;

            bike = GameObject::Create("Bike")->AddComponent<FakeRoadBike>();
            bike->m_config = &config;
            bike->ownPath = &road;
        }
        player->SetVehicle(bike);
        level->AddPlayer(bike);
        // The bus is shared static state and onBonusEvent captures this, so TearDown() has to
        // remove it before the fixture dies.
        QuestsContext::EventBus().AddListener<BonusEvent>(onBonusEvent);
        Runner().Step();  // every Start has run
    }
    void TearDown() override {
        QuestsContext::EventBus().RemoveListener<BonusEvent>(onBonusEvent);
        Tavro::LocalizationManager::ResetForTests();
        FrameworkAudioTest::TearDown();
    }

    // Sets only the type and leaves the rest at the class defaults, so the durations the tests
    // count, such as 5 s for double points and 3 s for max power, are those defaults.
    template <class T>
    T* Temporary(GameObject* go, BonusType type) {
        T* activator = go->AddComponent<T>();
        activator->_bonusType = type;
        return activator;
    }

    // Raises the static event directly, so the collider checks are skipped and all subscribed
    // controllers react.
    static void PickUp(BonusType type) { Bonus::OnBonusPickUp.Raise(type); }
    // Counts real frames whatever the time scale: 4.75 s is 19 frames. The cast drops a remainder,
    // so pass multiples of 0.25.
    void Seconds(float seconds) { Runner().RunFrames(static_cast<int>(seconds / 0.25f)); }
    float Multiplier() const { return rewards->GetRewardMultiplier(CurrencyType::Coins); }
    void Crash() { player->crushed().Raise(Vector3{}); }

    VertexPath road;
    Game::Scripts::Vehicles::VehicleConfigBase config;
    LevelRewardController* rewards = nullptr;
    PlayerController* player = nullptr;
    TrafficController* traffic = nullptr;
    TimeScaleController* timeScale = nullptr;
    LevelController* level = nullptr;
    PointsBonusActivator* points = nullptr;
    DoublePointsBonusActivator* doublePoints = nullptr;
    NoTrafficBonusActivator* noTraffic = nullptr;
    SlowMotionBonusActivator* slowMotion = nullptr;
    TimeScaleMotionBonusActivator* fastMotion = nullptr;
    MaxPowerBonusActivator* maxPower = nullptr;
    BonusLifecycleController* lifecycle = nullptr;
    FakeRoadBike* bike = nullptr;
    std::vector<BonusType> posted;
    // Keeps the posted types in order, so a test can check both which bonuses were announced and
    // how often.
    Action<const BonusEvent&> onBonusEvent = [this](const BonusEvent& e) { posted.push_back(e.BonusType); };
};

TEST_F(BonusLifecycleControllerTest, DoublePointsDoublesForFiveSecondsThenRestoresTheSavedMultiplier) {
    rewards->SetRewardMultiplier(CurrencyType::Coins, 1.2f);
    PickUp(BonusType::DoublePoints);
    EXPECT_FLOAT_EQ(Multiplier(), 2.4f);
    // The end must put the saved 1.2 back; halving the grown value would leave more than that.
    rewards->AddReward(CurrencyType::Coins, 100);  // grows the multiplier during the bonus
    EXPECT_GT(Multiplier(), 2.4f);
    Seconds(4.75f);
    EXPECT_TRUE(doublePoints->IsRunning());
    Seconds(0.5f);
    EXPECT_FALSE(doublePoints->IsRunning());
    EXPECT_FLOAT_EQ(Multiplier(), 1.2f);
}

TEST_F(BonusLifecycleControllerTest, ASecondDoublePointsRestoresThenDoublesAndRestartsTheDuration) {
    rewards->SetRewardMultiplier(CurrencyType::Coins, 1.2f);
    PickUp(BonusType::DoublePoints);
    Seconds(3.0f);
    // The running bonus is ended first, which restores 1.2, and only then is the multiplier
    // doubled again. Doubling the current value would give 4.8 and save 2.4 as the value to
    // restore.
    PickUp(BonusType::DoublePoints);
    EXPECT_FLOAT_EQ(Multiplier(), 2.4f);
    Seconds(4.75f);  // 7.75 s after the first
    EXPECT_FLOAT_EQ(Multiplier(), 2.4f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Multiplier(), 1.2f);
}

TEST_F(BonusLifecycleControllerTest, AnEndedBonusIsNotEndedAgainByACrashOrRespawn) {
    rewards->SetRewardMultiplier(CurrencyType::Coins, 1.2f);
    PickUp(BonusType::DoublePoints);
    Seconds(5.25f);
    // A second end would write the saved 1.2 over this 1.0, so both the crash and the respawn must
    // find nothing left to stop.
    rewards->SetRewardMultiplier(CurrencyType::Coins, 1.0f);  // what a run reset leaves
    Crash();
    player->ReinitializeVehicle();
    EXPECT_FLOAT_EQ(Multiplier(), 1.0f);
}

TEST_F(BonusLifecycleControllerTest, BonusesStoppedBeforeBankingLeaveTheNewRunAtTheResetMultiplier) {
    rewards->SetRewardMultiplier(CurrencyType::Coins, 1.37f);
    PickUp(BonusType::DoublePoints);
    // Stopping writes the saved 1.37 back, so it has to come before the multiplier is set to 1.0;
    // in the other order the new run would begin at 1.37.
    lifecycle->StopAllBonuses();  // the run reset, before it banks
    EXPECT_FLOAT_EQ(Multiplier(), 1.37f);
    rewards->SetRewardMultiplier(CurrencyType::Coins, 1.0f);  // banking
    player->ReinitializeVehicle();                          // the respawn that follows
    EXPECT_FLOAT_EQ(Multiplier(), 1.0f);
}

TEST_F(BonusLifecycleControllerTest, AResetDuringDoublePointsStartsTheNewRunAtMultiplierOne) {
    {
        Application::BuildScope scope;
        auto* systems = GameObject::Create("Systems");
        auto* context = systems->AddComponent<Game::Scripts::Common::GameContext>();
        context->m_playerProgressService =
            systems->AddComponent<Game::Scripts::Common::PlayerProgress::PlayerProgressService>();
        context->m_currencyManager = systems->AddComponent<Game::Scripts::Currency::CurrencyManager>();
    }
    // SetUp() leaves this link out; with it the level can stop the bonuses itself during a reset.
    level->m_bonusLifecycleController = lifecycle;
    // The third reset is not called on the level: it starts from the player's event for backward
    // movement.
    const std::vector<std::pair<const char*, std::function<void()>>> resets = {
        {"ReloadLevel()", [&] { level->ReloadLevel(); }},
        {"ReloadLevel(true)", [&] { level->ReloadLevel(true); }},
        {"wrong way", [&] { player->OnBackwardMovementRecorded.Raise(); }},
    };
    for (const auto& [name, reset] : resets) {
        SCOPED_TRACE(name);
        rewards->SetRewardMultiplier(CurrencyType::Coins, 1.37f);
        PickUp(BonusType::DoublePoints);
        ASSERT_FLOAT_EQ(Multiplier(), 2.74f);
        // Neither the doubled 2.74 nor the saved 1.37 may survive; 1.37 would mean that the bonus
        // was ended after the multiplier had been reset.
        reset();
        EXPECT_FALSE(doublePoints->IsRunning());
        EXPECT_FLOAT_EQ(Multiplier(), 1.0f);
        Seconds(6.0f);  // the bonus's own end does not come back
        EXPECT_FLOAT_EQ(Multiplier(), 1.0f);
    }
}

TEST_F(BonusLifecycleControllerTest, TwoSlowMotionsMultiplyTheTimeScale) {
    PickUp(BonusType::SlowMotion);
    // Adds an entry of its own instead of restarting the first, so the target is 0.8 times 0.8.
    // That is above the 0.5 floor, so the product shows unclamped.
    PickUp(BonusType::SlowMotion);
    Runner().Step();
    EXPECT_NEAR(Time::TimeScale(), 0.64f, 1e-5f);
    Crash();  // the entries run out by themselves
    Runner().Step();
    EXPECT_NEAR(Time::TimeScale(), 0.64f, 1e-5f);
}

TEST_F(BonusLifecycleControllerTest, ATimeScaleBonusScalesTimeUntilItsEntryRunsOutInRealTime) {
    struct Case {
        BonusType type;
        float scale;
    };
    for (Case c : {Case{BonusType::SlowMotion, 0.8f}, Case{BonusType::FastMotion, 1.25f}}) {
        PickUp(c.type);
        // The activator only hands a timed entry to the time scale controller, so being finished
        // here does not mean the effect is over.
        EXPECT_FALSE(slowMotion->IsRunning());  // their routines end at once
        EXPECT_FALSE(fastMotion->IsRunning());
        Runner().Step();
        EXPECT_NEAR(Time::TimeScale(), c.scale, 1e-5f) << static_cast<int>(c.type);
        // With the step above this makes 23 frames, and the 24th reaches 6 s. Both cases end on
        // that same frame, though scaled time would stand at about 4.8 s for slow and 7.5 s for
        // fast motion, so the entry is timed in unscaled seconds.
        Runner().RunFrames(22);  // 5.75 real seconds
        EXPECT_NEAR(Time::TimeScale(), c.scale, 1e-5f) << static_cast<int>(c.type);
        Runner().Step();
        EXPECT_NEAR(Time::TimeScale(), 1.0f, 1e-5f) << static_cast<int>(c.type);
    }
}

TEST_F(BonusLifecycleControllerTest, MaxPowerBoostsTheMotorcycleForThreeSecondsAndACrashEndsItEarly) {
    PickUp(BonusType::MaxPower);  // the bike is no motorcycle: nothing
    EXPECT_FALSE(maxPower->IsRunning());
    SplinePlayerMotorcycle* motorcycle = nullptr;
    {
        Application::BuildScope scope;
        auto* go = GameObject::Create("Motorcycle");
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        motorcycle = go->AddComponent<SplinePlayerMotorcycle>();
        motorcycle->m_config = &config;
        motorcycle->m_rigidbody = body;
        motorcycle->SetEnabled(false);
    }
    bike->motorcycle = motorcycle;
    PickUp(BonusType::MaxPower);
    EXPECT_TRUE(motorcycle->IsBoostedSpeed);
    Seconds(2.75f);
    EXPECT_TRUE(motorcycle->IsBoostedSpeed);
    Seconds(0.5f);
    EXPECT_FALSE(motorcycle->IsBoostedSpeed);
    EXPECT_FALSE(maxPower->IsRunning());
    PickUp(BonusType::MaxPower);
    Seconds(1.0f);
    EXPECT_TRUE(motorcycle->IsBoostedSpeed);
    // Two seconds of the boost are left, so only the crash can have ended it, and it does so
    // within the call.
    Crash();
    EXPECT_FALSE(motorcycle->IsBoostedSpeed);
    EXPECT_FALSE(maxPower->IsRunning());
}

TEST_F(BonusLifecycleControllerTest, ACrashDuringNoTrafficReleasesTrafficAtOnce) {
    PickUp(BonusType::NoTraffic);
    EXPECT_TRUE(traffic->ForcedNoEnableTraffic());
    Seconds(2.0f);
    // No frame runs before the checks below, so the traffic flag has to be released inside the
    // crash event.
    Crash();
    EXPECT_FALSE(traffic->ForcedNoEnableTraffic());
    EXPECT_FALSE(noTraffic->IsRunning());
}

TEST_F(BonusLifecycleControllerTest, ATypeWithoutAConfigPlaysNoSoundAndPostsNoEvent) {
    // Neither value has a bonus config. The config decides about sound and event, not the
    // activator: a type whose activator is destroyed still posts, as the next test shows.
    PickUp(BonusType::None);
    PickUp(static_cast<BonusType>(42));
    EXPECT_FALSE(Tavro::Audio::AudioControllerBase::IsSoundPlaying("BonusPickup"));
    EXPECT_TRUE(posted.empty());
    PickUp(BonusType::Points500);
    EXPECT_TRUE(Tavro::Audio::AudioControllerBase::IsSoundPlaying("BonusPickup"));
    EXPECT_EQ(posted, std::vector<BonusType>{BonusType::Points500});
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 500);
}

TEST_F(BonusLifecycleControllerTest, DestroyedActivatorsViewsAndPlayerControllersAreSkipped) {
    BonusViewSystem* views = nullptr;
    TemporaryBonusView* view = nullptr;
    PlayerController* gone = nullptr;
    GameObject* late = nullptr;
    {
        Application::BuildScope scope;
        views = GameObject::Create("Views")->AddComponent<BonusViewSystem>();
        view = views->gameObject()->AddComponent<TemporaryBonusView>();
        view->_bonusType = BonusType::DoublePoints;
        views->_temporaryBonusViews = {view};
        lifecycle->_bonusViewSystem = views;
        gone = GameObject::Create("Gone")->AddComponent<PlayerController>();
        late = GameObject::Create("Late");
        late->SetActive(false);  // starts only after its player controller is gone
        // A second lifecycle controller without activators: its pick-ups apply nothing but still
        // post.
        late->AddComponent<BonusLifecycleController>()->_playerController = gone;
    }
    rewards->SetRewardMultiplier(CurrencyType::Coins, 1.2f);
    // Only components are destroyed here; the lists that were filled with them are not edited, so
    // the dead entries must be skipped at pick-up.
    Object::DestroyImmediate(doublePoints);
    Object::DestroyImmediate(points);
    Object::DestroyImmediate(view);
    Object::DestroyImmediate(gone);
    Runner().Step();  // destroyed objects are freed at the end of the frame
    late->SetActive(true);
    Runner().Step();
    PickUp(BonusType::DoublePoints);
    PickUp(BonusType::Points500);
    EXPECT_FLOAT_EQ(Multiplier(), 1.2f);
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 0);
    // Two pick-ups heard by two controllers make four events.
    EXPECT_EQ(posted.size(), 4u);  // both controllers still post
    // Now the whole view system goes, not just one view; starting and ending a bonus must both
    // work without it.
    Object::DestroyImmediate(views);
    Runner().Step();
    PickUp(BonusType::NoTraffic);
    EXPECT_TRUE(traffic->ForcedNoEnableTraffic());
    Crash();
    EXPECT_FALSE(traffic->ForcedNoEnableTraffic());
}

TEST_F(BonusLifecycleControllerTest, TheFirstLiveActivatorOfTheTypeIsUsed) {
    PointsBonusActivator* second = nullptr;
    {
        Application::BuildScope scope;
        second = GameObject::Create("More")->AddComponent<PointsBonusActivator>();
        second->_bonusType = BonusType::Points500;
        second->_bonusValue = 700;
        // Two activators share the type. The first pick-up pays 500 and not 1200, so just one is
        // used; with points destroyed the next pays 700, which brings the total to 1200.
        lifecycle->_instantBonusActivators = {nullptr, points, second};
    }
    PickUp(BonusType::Points500);
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 500);
    Object::DestroyImmediate(points);
    Runner().Step();
    PickUp(BonusType::Points500);
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 1200);
}

// ---- collection --------------------------------------------------------------------------------------------

TEST_F(BonusLifecycleControllerTest, OnlyTheActivePlayersBodyOnAMaskedLayerCollects) {
    constexpr int kPlayerLayer = 8;
    struct Case {
        const char* name;
        bool playersBody;
        int layer;
        bool withBody;
        bool collects;
    };
    const Case cases[] = {
        {"the player's collider", true, kPlayerLayer, true, true},
        {"another vehicle's collider", false, kPlayerLayer, true, false},
        {"the player's collider on an unmasked layer", true, 0, true, false},
        {"a static collider", false, kPlayerLayer, false, false},
    };
    Bonus* pickup = nullptr;
    std::vector<Collider*> colliders;
    {
        Application::BuildScope scope;
        pickup = GameObject::Create("Pickup")->AddComponent<Bonus>();
        pickup->_bonusType = BonusType::Points500;
        pickup->_mask = LayerMask(1 << kPlayerLayer);
        auto* body = bike->gameObject()->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        auto* other = GameObject::Create("Car");
        other->AddComponent<Rigidbody>()->SetUseGravity(false);
        for (const Case& c : cases) {
            // Picks the object whose body the collider belongs to: the bike, a second car, or a
            // wall without a Rigidbody.
            GameObject* host = c.playersBody ? bike->gameObject() : c.withBody ? other : GameObject::Create("Wall");
            auto* child = GameObject::Create(c.name);
            // The collider sits on a child, so the body has to be found through its parent.
            child->SetParent(host);
            child->SetLayer(c.layer);
            colliders.push_back(child->AddComponent<BoxCollider>());
        }
    }
    Runner().Step();
    // Colliders were pushed in case order, so index i pairs them with their row. OnTriggerEnter()
    // is called by hand, so no real overlap is needed, and posted is cleared to count each contact
    // alone.
    for (size_t i = 0; i < std::size(cases); ++i) {
        posted.clear();
        pickup->OnTriggerEnter(colliders[i]);
        EXPECT_EQ(posted.size(), cases[i].collects ? 1u : 0u) << cases[i].name;
    }
}

TEST_F(BonusLifecycleControllerTest, ACollectedPickUpGoesBackToItsPoolAndIsSpawnedAgain) {
    constexpr int kPlayerLayer = 8;
    // The pool builds its objects through this function, so a spawned pick-up comes with its type
    // and mask set.
    Template pickupTemplate{"Bonus", [] {
                                auto* go = GameObject::Create("Bonus");
                                auto* pickup = go->AddComponent<Bonus>();
                                pickup->_bonusType = BonusType::Points500;
                                pickup->_mask = LayerMask(1 << kPlayerLayer);
                                return go;
                            }};
    ProbabilityObjectList list;
    list.m_entries.push_back(ProbabilityObjectEntry{&pickupTemplate, 1.0f});
    // Works from the entries, so it has to run after they are filled in; with a single entry, each
    // draw gives the bonus.
    list.CalculateAccumulateProbabilities();
    RoadObjectSpawner* spawner = nullptr;
    Collider* bikeCollider = nullptr;
    {
        Application::BuildScope scope;
        spawner = GameObject::Create("Spawner")->AddComponent<RoadObjectSpawner>();
        spawner->m_objects = &list;
        auto* holder = spawner->gameObject()->AddComponent<PathHolder>();
        holder->Path() = road;
        spawner->m_path = holder;
        // One pooled object makes reuse visible: the second spawn fails while the first pick-up is
        // out, and works once that one is back.
        spawner->m_poolCapacity = 1;
        bike->gameObject()->AddComponent<Rigidbody>()->SetUseGravity(false);
        auto* part = GameObject::Create("Body");
        part->SetParent(bike->gameObject());
        part->SetLayer(kPlayerLayer);
        bikeCollider = part->AddComponent<BoxCollider>();
    }
    Runner().Step();
    int32_t id = 0;
    RoadObject* spawned = nullptr;
    ASSERT_TRUE(spawner->Spawn(100.0f, id, spawned));
    auto* pickup = dynamic_cast<Bonus*>(spawned);
    ASSERT_NE(pickup, nullptr);
    int32_t otherId = 0;
    RoadObject* other = nullptr;
    EXPECT_FALSE(spawner->Spawn(300.0f, otherId, other));  // the pool of one is empty

    // Collecting returns the object to the pool within this call: the event is posted, the id is
    // no longer spawned and the object is inactive.
    pickup->OnTriggerEnter(bikeCollider);
    EXPECT_EQ(posted, std::vector<BonusType>{BonusType::Points500});
    EXPECT_FALSE(spawner->IsSpawned(id));
    EXPECT_FALSE(pickup->gameObject()->ActiveSelf());
    EXPECT_FALSE(pickup->Despawn());  // already back
    ASSERT_TRUE(spawner->Spawn(300.0f, otherId, other));
    EXPECT_EQ(other, pickup);
    // The same object comes back under the same id, so an id kept from before the collection now
    // refers to the new spawn.
    EXPECT_EQ(otherId, id);
    EXPECT_TRUE(pickup->gameObject()->ActiveSelf());
}

}  // namespace
