#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/JsonFields.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/VertexPath.h"
#include "game/assetsmanagement/AssetsList.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/traffic/BotController.h"
#include "game/traffic/RoadLayout.h"
#include "game/traffic/TrafficController.h"
#include "game/traffic/TrafficVehicle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "quilo/raycasting/Casters.h"
#include "support/EngineFixture.h"
#include "support/FakeRoadBike.h"

using namespace Engine;
using Game::Scripts::AssetsManagement::AssetsList;
using Game::Scripts::Common::GameContext;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;
using Game::Scripts::Common::PlayerProgress::RaceSettingsSE;
using Game::Scripts::Traffic::BotController;
using Game::Scripts::Traffic::RoadLane;
using Game::Scripts::Traffic::RoadLayout;
using Game::Scripts::Traffic::TrafficController;
using Game::Scripts::Traffic::TrafficVehicle;
using Game::Scripts::Vehicles::ISplinePlayerVehicle;
using Game::Scripts::Vehicles::VehicleConfigBase;

namespace {

constexpr int kBotLayer = 9;
const Vector3 kBotHalfSize(0.9f, 0.7f, 2.0f);

// A 4 m car on its own body without gravity (the test road has no surface), its driver with a ray ahead and
// boxes to the sides, placed only where its box touches no other bot.
GameObject* MakeBot() {
    auto* go = GameObject::Create("Bot");
    go->SetLayer(kBotLayer);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(1000.0f);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(kBotHalfSize * 2.0f);
    auto* vehicle = go->AddComponent<TrafficVehicle>();
    vehicle->m_rigidbody = body;
    vehicle->m_extents = kBotHalfSize;
    auto caster = [go]<class C>(const char* name, C*) {
        auto* child = GameObject::Create(name);
        child->transform()->SetParent(go->transform(), false);
        return child->AddComponent<C>();
    };
    auto* ahead = caster("Ahead", static_cast<Quilo::Raycasting::Raycaster*>(nullptr));
    ahead->m_settings.from = Vector3(0.0f, 0.0f, kBotHalfSize.z + 0.05f);
    ahead->m_settings.direction = Vector3::Forward();
    ahead->m_settings.distance = 20.0f;
    ahead->m_settings.maxHits = 8;
    ahead->m_settings.layerMask = 1 << kBotLayer;
    ahead->m_sortByDistance = true;
    auto* left = caster("Left", static_cast<Quilo::Raycasting::BoxCaster*>(nullptr));
    auto* right = caster("Right", static_cast<Quilo::Raycasting::BoxCaster*>(nullptr));
    for (auto* side : {left, right}) {
        side->m_settings.direction = Vector3::Forward();
        side->m_settings.extents = Vector2(kBotHalfSize.x, kBotHalfSize.y);
        side->m_settings.maxHits = 4;
        side->m_settings.layerMask = 1 << kBotLayer;
    }
    auto* bot = go->AddComponent<BotController>();
    bot->m_vehicle = vehicle;
    bot->m_spawnMask = 1 << kBotLayer;
    bot->m_forwardCaster = ahead;
    bot->m_leftSideCaster = left;
    bot->m_rightSideCaster = right;
    bot->m_colliders = {box};
    return go;
}
const TemplateRegistration botA("Tests/TrafficBotA", MakeBot);
const TemplateRegistration botB("Tests/TrafficBotB", MakeBot);
const TemplateRegistration notABot("Tests/NotABot", [] { return GameObject::Create("Crate"); });

// A rider the test moves along the road: it reports the closest point, speed and velocity it is given.
class RoadRider : public TestSupport::FakeRoadBike {
public:
    Vector3 m_velocity;
    Vector3 velocity() const override { return m_velocity; }
    // Stands at that distance of the road, riding along it (backwards for a negative speed).
    void Ride(const VertexPath& road, float distance, float speed) {
        point = road.GetPathPointAtDistance(distance);
        transform()->SetPosition(point.position);
        m_speed = speed;
        m_velocity = point.direction * speed;
    }
    void SetSpeed(float speed) { m_speed = speed; }
};

RoadLane Lane(float offset, bool reversed, float minKmh = 60.0f, float maxKmh = 90.0f) {
    RoadLane lane;
    lane.offsetFromCenter = offset;
    lane.width = 3.5f;
    lane.speedRange = Vector2(minKmh, maxKmh);
    lane.reversed = reversed;
    return lane;
}

std::unique_ptr<RoadLayout> Layout(std::vector<RoadLane> lanes) {
    auto layout = std::make_unique<RoadLayout>();
    layout->m_lanes = std::move(lanes);
    layout->OnValidate();
    return layout;
}

// A 2080 m loop: 1000 m straight along +Z, 40 m across, 1000 m back. Two lanes each way (the oncoming ones on
// the left), two bot templates, a game context with a fresh progress document, frames of 0.05 s.
class TrafficControllerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Random::Global().InitState(7);
        Runner().SetFrameTime(0.05f);
        {
            Application::BuildScope scope;
            auto* systems = GameObject::Create("Systems");
            auto* context = systems->AddComponent<GameContext>();
            context->m_playerProgressService = systems->AddComponent<PlayerProgressService>();
            service = context->m_playerProgressService;
        }
        service->Initialize();
        JsonFields::FromJsonOverwrite(R"({"_assets":["Tests/TrafficBotA","Tests/TrafficBotB"]})", bots);
        twoWay = Layout({Lane(-5.25f, true), Lane(-1.75f, true), Lane(1.75f, false), Lane(5.25f, false)});
    }

    RoadRider* AddRider(float distance, float speed = 0.0f) {
        RoadRider* rider = nullptr;
        {
            Application::BuildScope scope;
            rider = GameObject::Create("Rider")->AddComponent<RoadRider>();
            rider->m_config = &config;
        }
        rider->ownPath = &road;
        rider->Ride(road, distance, speed);
        riders.push_back(rider);
        return rider;
    }

    // The controller over the two-way layout; its components start with the next frame.
    TrafficController* MakeController(RoadLayout* layout = nullptr) {
        Application::BuildScope scope;
        auto* go = GameObject::Create("Traffic");
        holder = GameObject::Create("Bots")->transform();
        traffic = go->AddComponent<TrafficController>();
        traffic->m_path = &road;
        traffic->m_holder = holder;
        traffic->m_layouts = {layout ? layout : twoWay.get()};
        traffic->m_botsList = &bots;
        return traffic;
    }

    Task<> Initialize(float multiplier, bool reversedTraffic = true) {
        RaceSettingsSE settings;
        settings.TrafficMultiplier = multiplier;
        settings.ReversedTraffic = reversedTraffic;
        std::vector<ISplinePlayerVehicle*> players(riders.begin(), riders.end());
        return traffic->Initialize(players, settings);
    }
    // Initialises and runs frames until the task has ended.
    void Start(float multiplier, bool reversedTraffic = true) {
        Task<> task = Initialize(multiplier, reversedTraffic);
        ASSERT_TRUE(Runner().RunUntil([&] { return task.IsCompleted(); }, 500));
        try {
            task.Result();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    void TearDown() override {
        riders.clear();
        EngineTest::TearDown();
    }

    BotController* Bot(int32_t index) const { return traffic->botInstances()[static_cast<size_t>(index)].Get(); }
    float BotDistance(int32_t index) const { return Bot(index)->vehicle()->pathDistance(); }
    float Wrap(float distance) const { return std::fmod(std::fmod(distance, road.Length()) + road.Length(), road.Length()); }

    VertexPath road{{{0, 0, 0}, {0, 0, 1000}, {40, 0, 1000}, {40, 0, 0}}, true};
    PlayerProgressService* service = nullptr;
    AssetsList bots;
    std::unique_ptr<RoadLayout> twoWay;
    VehicleConfigBase config;
    std::vector<RoadRider*> riders;
    Transform* holder = nullptr;
    TrafficController* traffic = nullptr;
};

TEST_F(TrafficControllerTest, ThePoolHoldsTheRoundedAmountPerPlayerHalvesToEven) {
    struct Case {
        float multiplier;
        int players;
        int32_t perPlayer;
    };
    for (const Case& c : {Case{0.5f, 1, 50}, Case{0.125f, 1, 12}, Case{0.375f, 1, 38}, Case{0.125f, 2, 12},
                          Case{0.0f, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.multiplier << " x " << c.players);
        for (int i = 0; i < c.players; ++i) AddRider(100.0f + 500.0f * static_cast<float>(i));
        MakeController();
        Start(c.multiplier);
        EXPECT_EQ(traffic->scaledBotAmountPerPlayer(), c.perPlayer);
        ASSERT_EQ(traffic->botInstances().size(), static_cast<size_t>(c.perPlayer * c.players));
        for (const auto& bot : traffic->botInstances()) {
            ASSERT_TRUE(bot);
            EXPECT_EQ(bot->transform()->Parent(), holder);
        }

        // The controller takes its bots' drivers with it; the cars stay with the scene.
        std::vector<Ref<BotController>> pool = traffic->botInstances();
        Object::Destroy(traffic->gameObject());
        Runner().Step();
        for (const auto& bot : pool) EXPECT_FALSE(bot);
        EXPECT_EQ(holder->ChildCount(), pool.size());
        Object::DestroyImmediate(holder->gameObject());
        for (RoadRider* rider : riders) Object::DestroyImmediate(rider->gameObject());
        riders.clear();
    }
}

TEST_F(TrafficControllerTest, TheFirstFillPlacesAQuarterOfThePoolAheadOfTheRider) {
    AddRider(300.0f);
    MakeController();
    traffic->m_spawnRadius = 400.0f;  // room for every bot
    Start(0.5f);
    ASSERT_TRUE(traffic->IsInitialized());
    ASSERT_EQ(traffic->botInstances().size(), 50u);
    EXPECT_EQ(traffic->activeBotCount(), 13);  // while 0.25 x 50 exceeds the count
    for (int32_t i = 0; i < traffic->activeBotCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(BotDistance(i), 300.0f - 1e-3f);
        EXPECT_LE(BotDistance(i), 700.0f + 1e-3f);
        EXPECT_EQ(Bot(i)->vehicle()->velocity().Magnitude(), 0.0f);  // from rest
    }
}

TEST_F(TrafficControllerTest, AFillOnABlockedRoadGivesUpAfterItsFailures) {
    AddRider(300.0f);
    MakeController();
    {
        Application::BuildScope scope;
        auto* wall = GameObject::Create("Wall");
        wall->SetLayer(kBotLayer);
        wall->transform()->SetPosition(Vector3(0.0f, 0.0f, 500.0f));
        wall->AddComponent<BoxCollider>()->SetSize(Vector3(30.0f, 10.0f, 1000.0f));
    }
    Task<> task = Initialize(0.5f);
    ASSERT_TRUE(Runner().RunUntil([&] { return traffic->botInstances().size() == 50u; }, 100));
    Runner().Step();  // the fill fails through its failures without waiting a frame
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_TRUE(traffic->IsInitialized());
    EXPECT_EQ(traffic->activeBotCount(), 0);
}

TEST_F(TrafficControllerTest, NoFillWhileSpawningIsHeldOffAndAFillRestartsTheRamp) {
    struct Case {
        const char* name;
        bool forcedNoTraffic;
        bool spawningOff;
    };
    for (const Case& c : {Case{"no-traffic bonus", true, false}, Case{"spawning switched off", false, true}}) {
        SCOPED_TRACE(c.name);
        RoadRider* rider = AddRider(300.0f);
        MakeController();
        traffic->m_spawnRadius = 400.0f;
        traffic->SetForcedNoEnableTraffic(c.forcedNoTraffic);
        traffic->SetTrafficAppearState(!c.spawningOff);
        Start(0.5f);
        EXPECT_TRUE(traffic->IsInitialized());
        EXPECT_EQ(traffic->activeBotCount(), 0);
        Runner().RunSeconds(50.0f);
        EXPECT_EQ(traffic->activeBotCount(), 0);
        traffic->RecalculateRealtimeBotMultiplier();
        EXPECT_NEAR(traffic->runtimeBotMultiplier(), 0.625f, 1e-3f);  // a held-off fill keeps the ramp

        traffic->SetForcedNoEnableTraffic(false);
        traffic->SetTrafficAppearState(true);
        Task<> fill = traffic->SpawnAround(rider);
        traffic->RecalculateRealtimeBotMultiplier();
        EXPECT_NEAR(traffic->runtimeBotMultiplier(), 0.25f, 1e-3f);
        ASSERT_TRUE(Runner().RunUntil([&] { return fill.IsCompleted(); }, 100));
        EXPECT_EQ(traffic->activeBotCount(), 13);  // 0.25 x 50, rounded up by the last placement
        Object::DestroyImmediate(traffic->gameObject());
        Object::DestroyImmediate(holder->gameObject());
        Object::DestroyImmediate(rider->gameObject());
        riders.clear();
    }
}

TEST_F(TrafficControllerTest, WithOneRiderTheDensityRampsFromAQuarterToFullOverAHundredSeconds) {
    RoadRider* rider = AddRider(300.0f);
    MakeController();
    Start(0.0f);  // no bots
    struct Step {
        float seconds;  // run before the reading
        float multiplier;
    };
    for (const Step& step : {Step{0.0f, 0.25f}, Step{50.0f, 0.625f}, Step{50.0f, 1.0f}, Step{50.0f, 1.0f}}) {
        Runner().RunSeconds(step.seconds);
        traffic->RecalculateRealtimeBotMultiplier();
        EXPECT_NEAR(traffic->runtimeBotMultiplier(), step.multiplier, 1e-3f);
    }
    (void)traffic->SpawnAround(rider);
    traffic->RecalculateRealtimeBotMultiplier();
    EXPECT_NEAR(traffic->runtimeBotMultiplier(), 0.25f, 1e-3f);
}

TEST_F(TrafficControllerTest, WithSeveralRidersTheDensityFollowsTheirSpreadWithoutGrowingItsList) {
    struct Case {
        const char* name;
        std::vector<float> at;
        float multiplier;
    };
    const Case cases[] = {
        {"two on one spot", {500, 500}, 0.75f},
        {"two a radius apart", {500, 550}, 1.0f},
        {"two farther apart", {500, 900}, 1.0f},
        {"two 20 m apart across the seam", {2070, 10}, 0.85f},
        {"three on one spot", {500, 500, 500}, 5.0f / 9.0f},
        {"three at 0, 10 and 100", {0, 10, 100}, 1.0f / 3.0f + (2.0f / 3.0f) * 110.0f / 150.0f},
        {"six on one spot", {500, 500, 500, 500, 500, 500}, 1.0f / 6.0f},  // 15 distances outgrow the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeController();
        for (float at : c.at) traffic->AddPlayerVehicle(AddRider(at));
        traffic->AddPlayerVehicle(riders.front());  // listed once
        traffic->RecalculateRealtimeBotMultiplier();
        EXPECT_NEAR(traffic->runtimeBotMultiplier(), c.multiplier, 1e-4f);
        EXPECT_EQ(traffic->playerToPlayerDistances().Count(), 0);
        EXPECT_EQ(traffic->playerToPlayerDistances().Capacity(), c.at.size() == 6 ? 24 : 12);
        traffic->RecalculateRealtimeBotMultiplier();  // the same again from the emptied list
        EXPECT_NEAR(traffic->runtimeBotMultiplier(), c.multiplier, 1e-4f);

        EXPECT_TRUE(traffic->RemovePlayerVehicle(riders.back()));
        EXPECT_FALSE(traffic->RemovePlayerVehicle(riders.back()));
        Object::DestroyImmediate(traffic->gameObject());
        Object::DestroyImmediate(holder->gameObject());
        for (RoadRider* rider : riders) Object::DestroyImmediate(rider->gameObject());
        riders.clear();
    }
}

TEST_F(TrafficControllerTest, ABotARadiusFromARiderStaysAndOneFartherIsSwitchedOff) {
    struct Case {
        const char* name;
        float botAt;
        float riderAt;
        bool despawning;
        bool kept;
    };
    const Case cases[] = {
        {"a radius behind", 1000.0f, 950.0f, true, true},
        {"a radius ahead", 1000.0f, 1050.0f, true, true},
        {"a little beyond", 1000.0f, 949.5f, true, false},
        {"a radius across the seam", 2070.0f, 40.0f, true, true},
        {"a little beyond across the seam", 2070.0f, 40.5f, true, false},
        {"far, despawning switched off", 1000.0f, 500.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoadRider* rider = AddRider(c.botAt);
        MakeController();
        Start(0.01f);  // one bot
        ASSERT_EQ(traffic->activeBotCount(), 1);
        traffic->SetTrafficAppearState(false);
        traffic->SetTrafficDissappearState(c.despawning);
        Time::SetTimeScale(0.0f);  // no physics steps: the bot stays where it is put
        BotController* bot = Bot(0);
        const RoadLane lane = bot->vehicle()->currentLane();
        const float direction = bot->vehicle()->directionMultiplier();
        const PathPoint point = road.GetPathPointAtDistance(c.botAt);
        bot->InitializeOnPath(lane, c.botAt, point.position, Quaternion::LookRotation(point.direction * direction),
                              direction < 0.0f);
        rider->Ride(road, c.riderAt, 0.0f);
        Runner().RunFrames(2);
        EXPECT_EQ(traffic->activeBotCount(), c.kept ? 1 : 0);
        EXPECT_EQ(bot->Enabled(), c.kept);
        EXPECT_EQ(bot->vehicle()->enabled(), c.kept);
        EXPECT_EQ(traffic->botDirectionCoefficient(), c.kept ? direction : 0.0f);
        Time::SetTimeScale(1.0f);
        Object::DestroyImmediate(traffic->gameObject());
        Object::DestroyImmediate(holder->gameObject());
        Object::DestroyImmediate(rider->gameObject());
        riders.clear();
    }
}

// One bot, no fill, spawning at full density; time stands still, so the bot stays where it is placed.
class EdgeSpawnTest : public TrafficControllerTest {
protected:
    void SetUp() override {
        TrafficControllerTest::SetUp();
        along = Layout({Lane(1.75f, false)});
        against = Layout({Lane(-1.75f, true)});
    }
    void StartStill(RoadLayout* layout, bool flip = false) {
        MakeController(layout);
        traffic->m_runtimeBotMultiplierMin = 1.0f;
        traffic->SetFlipDirection(flip);
        traffic->SetTrafficAppearState(false);
        Start(0.01f, layout->Reversed());
        ASSERT_EQ(traffic->activeBotCount(), 0);
        Time::SetTimeScale(0.0f);
        traffic->SetTrafficAppearState(true);
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        TrafficControllerTest::TearDown();
    }
    void Clear() {
        Time::SetTimeScale(1.0f);
        Object::DestroyImmediate(traffic->gameObject());
        Object::DestroyImmediate(holder->gameObject());
        for (RoadRider* rider : riders) Object::DestroyImmediate(rider->gameObject());
        riders.clear();
    }
    // How many of that many spawn attempts (every tenth frame) place the bot, switched off after each.
    int CountSpawns(int attempts) {
        int spawns = 0;
        for (int i = 0; i < attempts; ++i) {
            Runner().RunFrames(10);
            if (traffic->activeBotCount() == 0) continue;
            ++spawns;
            traffic->DisableAllActiveBots();
        }
        return spawns;
    }

    std::unique_ptr<RoadLayout> along;
    std::unique_ptr<RoadLayout> against;
};

TEST_F(EdgeSpawnTest, OncomingBotsAppearAheadAndSameWayBotsBehindUnlessTheyAreFaster) {
    struct Case {
        const char* name;
        bool oncomingLane;
        bool flip;
        float heading;  // the rider's velocity along the path direction, as a fraction of its speed
        float speed;    // m/s; the lanes start at 60 km/h, 16.7 m/s
        float side;     // where the bot appears: ahead +1, behind -1
    };
    const Case cases[] = {
        {"same way, rider faster than the lane", false, false, 1.0f, 20.0f, +1.0f},
        {"same way, lane faster than the rider", false, false, 1.0f, 12.0f, -1.0f},
        {"same way, rider riding backwards", false, false, -1.0f, 20.0f, -1.0f},
        {"same way, rider not moving along", false, false, 0.0f, 20.0f, -1.0f},
        {"oncoming, rider riding along", true, false, 1.0f, 20.0f, +1.0f},
        {"oncoming, rider backwards faster than the lane", true, false, -1.0f, 20.0f, -1.0f},
        {"oncoming, rider backwards slower than the lane", true, false, -1.0f, 12.0f, +1.0f},
        {"oncoming, rider not moving along", true, false, 0.0f, 20.0f, +1.0f},
        {"flipped: the reversed lane runs the same way", true, true, 1.0f, 20.0f, +1.0f},
        {"flipped: the reversed lane runs the same way, lane faster", true, true, 1.0f, 12.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoadRider* rider = AddRider(1000.0f, c.speed);
        rider->m_velocity = rider->point.direction * (c.heading * c.speed);
        StartStill(c.oncomingLane ? against.get() : along.get(), c.flip);
        ASSERT_TRUE(Runner().RunUntil([&] { return traffic->activeBotCount() == 1; }, 15));
        EXPECT_NEAR(BotDistance(0), Wrap(1000.0f + c.side * 49.5f), 1e-3f);
        const bool sameWay = c.oncomingLane == c.flip;
        EXPECT_EQ(Bot(0)->vehicle()->directionMultiplier(), sameWay ? 1.0f : -1.0f);
        EXPECT_EQ(traffic->botDirectionCoefficient(), sameWay ? 1.0f : -1.0f);
        EXPECT_LE(Bot(0)->vehicle()->speed(), c.speed + 1e-3f);  // no faster than the rider
        Clear();
    }
}

TEST_F(EdgeSpawnTest, NoBotAppearsWithinTheRadiusOfAnotherRider) {
    struct Case {
        const char* name;
        float secondAt;
        bool spawns;
    };
    for (const Case& c : {Case{"second rider on the same spot", 1000.0f, false},
                          Case{"second rider 100 m on", 1100.0f, true}}) {
        SCOPED_TRACE(c.name);
        AddRider(1000.0f, 20.0f);
        AddRider(c.secondAt, 20.0f);
        StartStill(along.get());
        EXPECT_EQ(CountSpawns(20) > 0, c.spawns);
        Clear();
    }
}

TEST_F(EdgeSpawnTest, TheSpawnChanceFollowsTheCompensatedSpeedWithinOnePercentAndFull) {
    struct Case {
        float speed;
        float compensation;
        int least;
        int most;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0, 12},      // 1 %
        {-5.0f, 1.0f, 0, 12},     // 1 %
        {5.0f, 1.0f, 110, 190},   // 50 %
        {2.5f, 2.0f, 110, 190},   // 50 %
        {12.0f, 1.0f, 300, 300},  // every attempt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s x " << c.compensation);
        JsonFields::FromJsonOverwrite("{\"_speedCompensationValue\":" + std::to_string(c.compensation) + "}", config);
        AddRider(1000.0f, c.speed);
        StartStill(along.get());
        const int spawns = CountSpawns(300);
        EXPECT_GE(spawns, c.least);
        EXPECT_LE(spawns, c.most);
        Clear();
    }
}

TEST_F(TrafficControllerTest, InitialisationFailsWithoutAFittingLayoutOrTemplatesAndStaysIdle) {
    AssetsList missing;
    JsonFields::FromJsonOverwrite(R"({"_assets":["Tests/TrafficBotA","Tests/NoSuchBot"]})", missing);
    AssetsList crate;
    JsonFields::FromJsonOverwrite(R"({"_assets":["Tests/NotABot"]})", crate);
    const auto oneWay = Layout({Lane(1.75f, false)});
    struct Case {
        const char* name;
        RoadLayout* layout;
        AssetsList* bots;  // null: none listed
        bool reversedTraffic;
        const char* error;
    };
    const Case cases[] = {
        {"no layout with reversed lanes", oneWay.get(), &bots, true, "no road layout with reversed lanes"},
        {"no layout without reversed lanes", twoWay.get(), &bots, false, "no road layout without reversed lanes"},
        {"a missing template", twoWay.get(), &missing, true, "no bot template 'Tests/NoSuchBot'"},
        {"no templates for a pool", twoWay.get(), nullptr, true, "no bot templates"},
        {"a template without a bot", twoWay.get(), &crate, true, "'Tests/NotABot' holds no bot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddRider(300.0f, 20.0f);
        MakeController(c.layout);
        traffic->m_botsList = c.bots;
        Task<> task = Initialize(0.5f, c.reversedTraffic);
        Runner().RunFrames(3);
        ASSERT_TRUE(task.IsFaulted());
        try {
            task.Result();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        EXPECT_FALSE(traffic->IsInitialized());
        EXPECT_EQ(traffic->activeBotCount(), 0);
        EXPECT_TRUE(traffic->botInstances().empty());
        Object::DestroyImmediate(traffic->gameObject());
        Object::DestroyImmediate(holder->gameObject());
        for (RoadRider* rider : riders) Object::DestroyImmediate(rider->gameObject());
        riders.clear();
    }
}

TEST_F(TrafficControllerTest, ASecondInitialisationWaitsForTheFirstAndBuildsNoSecondPool) {
    AddRider(300.0f);
    MakeController();
    Task<> first = Initialize(0.1f);
    Runner().RunFrames(3);
    ASSERT_FALSE(first.IsCompleted());
    Task<> second = Initialize(0.5f);
    ASSERT_TRUE(Runner().RunUntil([&] { return second.IsCompleted(); }, 100));
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_FALSE(second.IsFaulted());
    EXPECT_EQ(traffic->botInstances().size(), 10u);
    EXPECT_TRUE(traffic->IsInitialized());

    Task<> third = Initialize(0.5f);  // after success: at once, nothing changes
    EXPECT_TRUE(third.IsCompleted());
    EXPECT_FALSE(third.IsFaulted());
    EXPECT_EQ(traffic->botInstances().size(), 10u);
}

TEST_F(TrafficControllerTest, ASecondInitialisationSharesTheFirstOnesFailure) {
    AddRider(300.0f);
    MakeController();
    AssetsList missing;
    JsonFields::FromJsonOverwrite(R"({"_assets":["Tests/NoSuchBot"]})", missing);
    traffic->m_botsList = &missing;
    {
        // The context appears a frame later, so the first initialisation is still waiting for it.
        Object::DestroyImmediate(GameContext::Instance()->gameObject());
    }
    Task<> first = Initialize(0.5f);
    Task<> second = Initialize(0.5f);
    Runner().Step();
    {
        Application::BuildScope scope;
        GameObject::Create("Systems")->AddComponent<GameContext>();
    }
    ASSERT_TRUE(Runner().RunUntil([&] { return second.IsCompleted(); }, 10));
    EXPECT_TRUE(first.IsFaulted());
    EXPECT_TRUE(second.IsFaulted());
    EXPECT_FALSE(traffic->IsInitialized());
}

TEST_F(TrafficControllerTest, TheSwitchesRaiseTheirEventsOnlyOnAChange) {
    MakeController();
    std::vector<std::string> events;
    traffic->trafficAppearStateChanged += [&](bool on) { events.push_back(std::string("appear ") + (on ? "on" : "off")); };
    traffic->trafficDissappearStateChanged +=
        [&](bool on) { events.push_back(std::string("dissappear ") + (on ? "on" : "off")); };
    traffic->SetTrafficAppearState(true);  // already on
    traffic->SetTrafficDissappearState(true);
    traffic->SetTrafficAppearState(false);
    traffic->SetTrafficAppearState(false);
    traffic->SetTrafficDissappearState(false);
    traffic->SetTrafficAppearState(true);
    EXPECT_EQ(events, (std::vector<std::string>{"appear off", "dissappear off", "appear on"}));
    EXPECT_TRUE(traffic->canTrafficAppear());
    EXPECT_FALSE(traffic->canTrafficDissappear());
}

TEST_F(TrafficControllerTest, ARandomActiveBotIsOneOfTheActivePartOrNone) {
    AddRider(300.0f);
    MakeController();
    EXPECT_EQ(traffic->GetRandomActiveBot(), nullptr);
    Start(0.2f);
    const int32_t active = traffic->activeBotCount();
    ASSERT_GT(active, 1);
    for (int i = 0; i < 20; ++i) {
        BotController* bot = traffic->GetRandomActiveBot();
        bool listed = false;
        for (int32_t k = 0; k < active; ++k) listed = listed || Bot(k) == bot;
        EXPECT_TRUE(listed);
    }
    traffic->DisableAllActiveBots();
    EXPECT_EQ(traffic->GetRandomActiveBot(), nullptr);
    EXPECT_EQ(traffic->botDirectionCoefficient(), 0.0f);
}

}  // namespace
