/*
 * Checks what a ride sets off: overtakes that pay coins and post quest events, crashes and ride
 * times that go to analytics, and the check that reloads the level after a fall. Apart from the
 * fall checks, tests call the trigger and collision handlers directly instead of waiting for
 * physics contacts, and use the runner to let time pass. The fixture listens on the event bus and
 * the analytics log and gathers what it hears in posts and texts. Cars are addressed by the order
 * in which their colliders were made, with the bike's own first. A test about rewards must call
 * MakeLevel before the pass, because without a level nothing is paid.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Transform.h"
#include "engine/io/JsonFields.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/gamequestsmodule/DailyQuestsEntryPoint.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelRewardController.h"
#include "game/levels/OvertakeHandler.h"
#include "game/levels/VehicleRecordsListener.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/race/ScoreEvent.h"
#include "game/questsmodule/questsimplementations/specialtasks/OvertakingEvent.h"
#include "game/traffic/TrafficVehicle.h"
#include "game/vehicles/DeathAnalyticsSender.h"
#include "game/vehicles/OutOfRoadVehicleRespawner.h"
#include "game/vehicles/OvertakeCollider.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "tavro/core/analytics/AnalyticsManager.h"
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/audio/AudioFixture.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/localization/LocalizationStorage.h"

namespace {

using namespace Engine;
using Game::Scripts::Common::GameContext;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;
using Game::Scripts::Currency::CurrencyType;
using Game::Scripts::Levels::LevelController;
using Game::Scripts::Levels::LevelRewardController;
using Game::Scripts::Levels::OvertakeHandler;
using Game::Scripts::Levels::VehicleRecordsListener;
using Game::QuestsModule::Scripts::Core::QuestsContext;
using Game::QuestsModule::Scripts::QuestsImplementations::Race::ScoreEvent;
using Game::QuestsModule::Scripts::QuestsImplementations::SpecialTasks::OvertakingEvent;
using Game::Scripts::Traffic::TrafficVehicle;
using Game::Scripts::Vehicles::OutOfRoadVehicleRespawner;
using Game::Scripts::Vehicles::DeathAnalyticsSender;
using Game::Scripts::Vehicles::OvertakeCollider;
using Game::Scripts::Vehicles::SplinePlayerMotorcycle;
using Game::Scripts::Vehicles::VehicleConfigBase;
using Tavro::AnalyticsManager;
using Tavro::Audio::AudioControllerBase;

// Both overloads do nothing, so no language data is needed to initialize the localization manager.
class SilentStorage : public Tavro::Localization::LocalizationStorage {
public:
    void InitLanguage() override {}
    void InitLanguage(Language) override {}
};

// Writes the speed field directly. It is separate from the body's velocity, so a test that needs
// the two to agree sets both.
class TestBike : public SplinePlayerMotorcycle {
public:
    void SetSpeed(float speed) { m_speed = speed; }
};

// A bike with its overtake trigger on a child, and cars built as further bikes floating without gravity, all with
// their speed compensated by 1.2; the audio engine on the loopback device with "NearMiss".
class RideEventsTest : public TavroTests::FrameworkAudioTest {
protected:
    void SetUp() override {
        FrameworkAudioTest::SetUp();
        // The manager is reached statically, so state from an earlier test has to go before it is
        // initialized. The sound can be added only after that.
        Tavro::LocalizationManager::ResetForTests();
        Tavro::LocalizationManager::Initialize(std::make_unique<SilentStorage>(), Languages::Language::English);
        Tavro::LocalizationManager::AddSound(Clip(2.0f, OvertakeCollider::OVERTAKE_SOUND), false);
        Platform::SetCurrent(RuntimePlatform::Android);
        AnalyticsManager::ResetForTests();
        AnalyticsManager::OnLogEvent() += [this](const std::string& name,
                                                 const std::optional<AnalyticsManager::Fields>& fields) {
            // Other log events and messages that are not strings are ignored, since tests compare
            // the whole list of texts.
            if (name != "LogScreen" || !fields) return;
            if (const auto* text = std::get_if<std::string>(&fields->at("message"))) texts.push_back(*text);
        };
        // Four frames make one second; the frame counts in the timing tests rest on this.
        Runner().SetFrameTime(0.25f);
        Engine::JsonFields::FromJsonOverwrite(R"({"_speedCompensationValue":1.2})", config);
        // Made before any other vehicle, so that the bike's collider takes index 0 and the first
        // car gets index 1.
        bike = MakeVehicle("Bike", nullptr, false);
        Application::BuildScope scope;
        auto* trigger = GameObject::Create("Overtake");
        trigger->transform()->SetParent(bike->transform(), false);
        overtake = trigger->AddComponent<OvertakeCollider>();
        overtake->m_triggerCollider = trigger->AddComponent<BoxCollider>();
        overtake->m_vehicle.SetObject(bike);
        QuestsContext::EventBus().AddListener<ScoreEvent>(onScore);
        QuestsContext::EventBus().AddListener<OvertakingEvent>(onOvertaking);
    }
    void TearDown() override {
        // The bus is reached statically and the handlers capture this fixture, so they must come
        // off before it is destroyed.
        QuestsContext::EventBus().RemoveListener<ScoreEvent>(onScore);
        QuestsContext::EventBus().RemoveListener<OvertakingEvent>(onOvertaking);
        Tavro::LocalizationManager::ResetForTests();
        FrameworkAudioTest::TearDown();
        AnalyticsManager::ResetForTests();
        Platform::ResetForTests();
    }

    // A vehicle with its body on its root; its collider on the root or on a child.
    TestBike* MakeVehicle(const char* name, Transform* parent, bool colliderOnChild) {
        // Each call appends one collider, so the order of MakeVehicle and MakeCar calls decides
        // the index that ColliderOf expects. Config and body are assigned by hand.
        Application::BuildScope scope;
        auto* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        auto* v = go->AddComponent<TestBike>();
        v->m_config = &config;
        v->m_rigidbody = rb;
        GameObject* holder = go;
        if (colliderOnChild) {
            holder = GameObject::Create("Body");
            holder->transform()->SetParent(go->transform(), false);
        }
        colliders.push_back(holder->AddComponent<BoxCollider>());
        return v;
    }
    // A traffic car floating with its collider on a child.
    TrafficVehicle* MakeCar(const char* name) {
        // Unlike MakeVehicle this builds a TrafficVehicle, the type that crash analytics tells
        // apart from other vehicles. Its collider goes into the same list.
        Application::BuildScope scope;
        auto* go = GameObject::Create(name);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        auto* car = go->AddComponent<TrafficVehicle>();
        car->m_rigidbody = rb;
        auto* holder = GameObject::Create("Body");
        holder->transform()->SetParent(go->transform(), false);
        colliders.push_back(holder->AddComponent<BoxCollider>());
        return car;
    }
    Collider* ColliderOf(int i) { return colliders[static_cast<size_t>(i)]; }

    void MakeLevel() {
        // Puts the level's parts on one object and links them by hand. Tests for behaviour outside
        // a race leave this call out, so that no level instance exists.
        Application::BuildScope scope;
        auto* go = GameObject::Create("Level");
        level = go->AddComponent<LevelController>();
        rewards = go->AddComponent<LevelRewardController>();
        level->m_rewardController = rewards;
        level->m_overtakeHandler = go->AddComponent<OvertakeHandler>();
        records = go->AddComponent<VehicleRecordsListener>();
        level->m_vehicleRecordsListener = records;
    }
    // The bike at 20 m/s meets a car driving its way at carSpeed.
    void Enter(float carSpeed) {
        // One frame runs first so that the components made in SetUp have started before the
        // trigger is used.
        Runner().RunFrames(1);
        TestBike* car = MakeVehicle("Car", nullptr, false);
        bike->SetSpeed(20.0f);
        bike->m_rigidbody->SetVelocity({0, 0, 20.0f});
        car->SetSpeed(carSpeed);
        car->m_rigidbody->SetVelocity({0, 0, carSpeed});
        // Index 1 is right only when this car is the first vehicle made after the bike, so a test
        // can call Enter or Pass once.
        overtake->OnTriggerEnter(ColliderOf(1));
    }
    // ... and passes it.
    void Pass(float carSpeed) {
        Enter(carSpeed);
        Runner().RunFrames(1);
        overtake->OnTriggerExit(ColliderOf(1));
    }

    void Crash(Collider* other) { bike->OnCollisionEnter(Collision(other, nullptr, {0, 0, 5000.0f}, {}, {})); }

    VehicleConfigBase config;
    LevelController* level = nullptr;
    LevelRewardController* rewards = nullptr;
    VehicleRecordsListener* records = nullptr;  // a reload zeroes its records
    std::vector<std::string> posts;
    // The handlers are members so that TearDown can pass the same objects to RemoveListener that
    // SetUp added. They share one list, which lets a test check the order of the two event types.
    Engine::Action<const ScoreEvent&> onScore = [this](const ScoreEvent& e) {
        posts.push_back("Score " + std::to_string(e.CurrentScore));
    };
    Engine::Action<const OvertakingEvent&> onOvertaking = [this](const OvertakingEvent&) {
        posts.push_back("Overtaking");
    };
    TestBike* bike = nullptr;
    OvertakeCollider* overtake = nullptr;
    std::vector<Collider*> colliders;  // 0 is the bike's own
    std::vector<std::string> texts;
};

TEST_F(RideEventsTest, OvertakeTriggerIsForcedToBeATrigger) {
    // SetUp never sets this flag on the box, so it must come from the OvertakeCollider itself.
    EXPECT_TRUE(overtake->triggerCollider()->IsTrigger());
}

TEST_F(RideEventsTest, AVehicleEnteringTwiceGivesOneEntry) {
    Runner().RunFrames(1);
    MakeVehicle("Car", nullptr, false);
    overtake->OnTriggerEnter(ColliderOf(1));
    // A second entry for the same car would outlive the single exit below and stay open.
    overtake->OnTriggerEnter(ColliderOf(1));
    EXPECT_EQ(overtake->EntryCount(), 1);
    overtake->OnTriggerExit(ColliderOf(1));
    EXPECT_EQ(overtake->EntryCount(), 0);
}

// (20 + 20) / 2 - (10 + 20 x 1.2) / 2: the car's exit speed is the bike's own, compensated.
TEST_F(RideEventsTest, APassPaysItsCoinsAndRaisesTheMultiplier) {
    MakeLevel();
    // The bike averages 20 and the car (10 + 24) / 2 = 17, so the pass is worth 3 coins. The score
    // event comes before the overtaking event.
    Pass(10.0f);
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 3);
    EXPECT_NEAR(rewards->GetRewardMultiplier(CurrencyType::Coins), 1.0025f + 0.09f, 1e-5f);
    EXPECT_EQ(posts, (std::vector<std::string>{"Score 3", "Overtaking"}));
    const auto sound = AudioControllerBase::GetGroup(0).GetPlaying(OvertakeCollider::OVERTAKE_SOUND);
    ASSERT_FALSE(sound.IsEmpty());
    EXPECT_FLOAT_EQ(sound.Pitch(), OvertakeCollider::OVERTAKE_PITCH);
}

TEST_F(RideEventsTest, APassScoringNothingPaysNothing) {
    MakeLevel();
    // The car averages (30 + 24) / 2 = 27 against the bike's 20, so the result is -7. Not even an
    // empty reward entry may be left behind.
    Pass(30.0f);
    EXPECT_TRUE(rewards->m_rewardEntries.empty());
    EXPECT_TRUE(posts.empty());
    EXPECT_FALSE(AudioControllerBase::IsSoundPlaying(OvertakeCollider::OVERTAKE_SOUND));
}

TEST_F(RideEventsTest, APassOutsideARaceIsDropped) {
    // The entry has to close even when there is no level to pay, and the exit must not create a
    // level on the way.
    Pass(10.0f);
    EXPECT_EQ(overtake->EntryCount(), 0);
    EXPECT_TRUE(posts.empty());
    EXPECT_FALSE(AudioControllerBase::IsSoundPlaying(OvertakeCollider::OVERTAKE_SOUND));
    EXPECT_FALSE(LevelController::HasInstance());
}

TEST_F(RideEventsTest, AColliderThatIsNoVehicleAddsNoEntry) {
    Application::BuildScope scope;
    auto* wall = GameObject::Create("Wall")->AddComponent<BoxCollider>();
    overtake->OnTriggerEnter(wall);
    EXPECT_EQ(overtake->EntryCount(), 0);
}

// A car is found the same way on entry and exit, wherever its collider sits, so its entry never leaks.
TEST_F(RideEventsTest, EntryAndExitFindTheCarTheSameWay) {
    struct Case {
        const char* layout;
        bool underHolder;
        bool colliderOnChild;
    };
    // The two layouts rule out simple lookups. In the first the collider's own object holds no
    // vehicle, and in the second the topmost object is the holder, not the car.
    const Case cases[] = {{"collider on a child", false, true}, {"car under a holder", true, false}};
    Runner().RunFrames(1);
    GameObject* holder = nullptr;
    {
        Application::BuildScope scope;
        holder = GameObject::Create("Traffic");
    }
    // Starts after the bike's collider and moves on with each car, because the cars of earlier
    // cases stay in the list.
    int index = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        MakeVehicle("Car", c.underHolder ? holder->transform() : nullptr, c.colliderOnChild);
        overtake->OnTriggerEnter(ColliderOf(index));
        EXPECT_EQ(overtake->EntryCount(), 1);
        overtake->OnTriggerExit(ColliderOf(index));
        EXPECT_EQ(overtake->EntryCount(), 0);
        ++index;
    }
}

TEST_F(RideEventsTest, ARespawnDropsTheOpenPasses) {
    MakeLevel();
    Enter(10.0f);  // a pass that would pay
    ASSERT_EQ(overtake->EntryCount(), 1);
    // The pass has to be dropped, not finished: closing it as a normal exit could pay coins for a
    // ride that has ended.
    bike->Reinitialize();
    EXPECT_EQ(overtake->EntryCount(), 0);
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 0);
    EXPECT_TRUE(posts.empty());
    // The car counts again once it comes back.
    overtake->OnTriggerEnter(ColliderOf(1));
    EXPECT_EQ(overtake->EntryCount(), 1);
}

TEST_F(RideEventsTest, DeathTimeIsTheRideSinceRespawnInStepsOfTen) {
    Runner().RunFrames(1);  // the sender starts
    // No fixture code adds this component, so the bike has to bring it along.
    auto* sender = bike->GetComponent<DeathAnalyticsSender>();
    ASSERT_NE(sender, nullptr);
    Runner().RunFrames(116);  // 29 s
    EXPECT_EQ(sender->TimeSeconds(), 20);
    Runner().RunFrames(8);  // 31 s
    EXPECT_EQ(sender->TimeSeconds(), 30);
    Runner().RunFrames(56);  // 45 s: the respawn falls between two steps of the old count
    bike->Reinitialize();
    EXPECT_EQ(sender->TimeSeconds(), 0);
    Runner().RunFrames(60);  // 15 s later
    // Counting must restart at the respawn. Had the old ten-second steps gone on, those at 50 and
    // 60 s would both have fallen within these 15 s and given 20.
    EXPECT_EQ(sender->TimeSeconds(), 10);
}

TEST_F(RideEventsTest, ACrashSendsTheDeathTypeAndTheRideSettings) {
    {
        Application::BuildScope scope;
        auto* go = GameObject::Create("Systems");
        auto* context = go->AddComponent<GameContext>();
        auto* progress = go->AddComponent<PlayerProgressService>();
        context->m_playerProgressService = progress;
        context->m_dailyQuestsEntryPoint = go->AddComponent<Game::GameQuestsModule::Scripts::DailyQuestsEntryPoint>();
    }
    auto* p = GameContext::PlayerProgressService()->Progress();
    // These four values return in this order in the second text of each crash: map, bike, steering
    // type and camera view.
    p->SelectedMap = "Level_3";
    p->SelectedBike = "bike_2";
    p->GameSettings.SteeringType.SetValue(2);
    p->GameSettings.CameraRaceView = 1;
    Runner().RunFrames(1);

    MakeCar("SameWay");
    // Heading decides between the two traffic types: a car turned by 180 degrees faces the bike
    // and counts as oncoming.
    MakeCar("HeadOn")->transform()->SetRotation(Quaternion::Euler({0.0f, 180.0f, 0.0f}));
    // Turned like the oncoming car but not a TrafficVehicle, so its heading must not matter and it
    // falls under the default collision.
    MakeVehicle("OtherBike", nullptr, false)->transform()->SetRotation(Quaternion::Euler({0.0f, 180.0f, 0.0f}));
    Collider* wall = nullptr;
    {
        Application::BuildScope scope;
        wall = GameObject::Create("Wall")->AddComponent<BoxCollider>();
    }
    struct Case {
        Collider* other;
        const char* text;
    };
    // Indices 1 to 3 follow the order of creation above. The wall is not in the collider list and
    // is passed directly.
    const Case cases[] = {{ColliderOf(1), "Death_PassingTraffic_0"},
                          {ColliderOf(2), "Death_OncomingTraffic_0"},
                          {ColliderOf(3), "Death_DefaultCollision_0"},
                          {wall, "Death_DefaultCollision_0"}};
    for (const Case& c : cases) {
        texts.clear();
        // Begins each case with a new ride. No frame runs before the crash, so the ride time is
        // still 0.
        bike->Reinitialize();
        Crash(c.other);
        EXPECT_EQ(texts, (std::vector<std::string>{c.text, "Death:Level_3_bike_2_2_1"}));
    }
}

TEST_F(RideEventsTest, TheFallCheckRunsAtStartThenEveryThreeSeconds) {
    MakeLevel();
    OutOfRoadVehicleRespawner* respawner = nullptr;
    {
        Application::BuildScope scope;
        auto* go = GameObject::Create("Fallen");
        go->transform()->SetPosition({0, -150.0f, 0});
        respawner = go->AddComponent<OutOfRoadVehicleRespawner>();
    }
    // The reload itself is hard to observe, so a nonzero record serves as a marker: it turns to 0
    // when the level reloads.
    records->DriftRecord = 1;
    Runner().RunFrames(1);
    EXPECT_EQ(records->DriftRecord, 0);
    records->DriftRecord = 1;
    Runner().RunFrames(10);  // 2.5 s
    EXPECT_EQ(records->DriftRecord, 1);
    // Twelve frames of 0.25 s after the first check make 3 s, when the second one is due.
    Runner().RunFrames(2);  // 3.0 s
    EXPECT_EQ(records->DriftRecord, 0);
    records->DriftRecord = 1;
    // Height -99 is not yet a fall while -150 is. The 24 frames cover 6 s, enough for two more
    // checks that must leave the record alone.
    respawner->transform()->SetPosition({0, -99.0f, 0});
    Runner().RunFrames(24);
    EXPECT_EQ(records->DriftRecord, 1);
}

TEST_F(RideEventsTest, TheFallCheckOutsideARaceReloadsNothing) {
    {
        Application::BuildScope scope;
        auto* go = GameObject::Create("Fallen");
        go->transform()->SetPosition({0, -150.0f, 0});
        go->AddComponent<OutOfRoadVehicleRespawner>();
    }
    // This frame runs the first check on a fallen vehicle. With no level present it must neither
    // fail nor bring one into being.
    Runner().RunFrames(1);
    EXPECT_FALSE(LevelController::HasInstance());
}

}  // namespace
