/*
 * Runs a traffic controller frame by frame in a small scene, around riders that the tests place by
 * hand. The templates registered here build the bots; the controller finds them by name through
 * the asset list, pools them per rider and keeps the active ones at the front of the pool. The
 * usual order is AddRider, MakeController, changes to the controller's fields, then Start, which
 * runs frames until the pool is built and the first fill is over. Tests with a table of cases call
 * ClearScene between them. The random generator and the time scale are global, so SetUp seeds the
 * one and TearDown and ClearScene put the other back.
 */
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
#include "engine/spline/PathHolder.h"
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

// Bots and walls share this layer, and the casters and the spawn check look at nothing else, so a
// wall stands in a bot's way just as another bot would.
constexpr int kBotLayer = 9;
// Half sizes: the collider made from them is 1.8 m wide, 1.4 m high and 4 m long.
const Vector3 kBotHalfSize(0.9f, 0.7f, 2.0f);

// A car that adds up the time it is moved by.
class CountingVehicle : public TrafficVehicle {
public:
    void UpdatePhysics(float deltaTime) override {
        // Each step is kept separately, so a test can check its size as well as the sum; the base
        // call still moves the car.
        steps.push_back(deltaTime);
        TrafficVehicle::UpdatePhysics(deltaTime);
    }
    std::vector<float> steps;
};

// A 4 m car on its own body without gravity (the test road has no surface), its driver with a ray ahead and
// boxes to the sides, placed only where it touches no other bot.
template <class Car = TrafficVehicle>
GameObject* MakeBot() {
    auto* go = GameObject::Create("Bot");
    go->SetLayer(kBotLayer);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(1000.0f);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(kBotHalfSize * 2.0f);
    auto* vehicle = go->AddComponent<Car>();
    vehicle->m_rigidbody = body;
    vehicle->m_extents = kBotHalfSize;
    // The unnamed pointer only tells the lambda which component type to add. Callers pass a typed
    // null, which is never read.
    auto caster = [go]<class C>(const char* name, C*) {
        auto* child = GameObject::Create(name);
        child->transform()->SetParent(go->transform(), false);
        auto* cast = child->AddComponent<C>();
        cast->m_updateType = Quilo::Shared::UpdateType::None;  // the driver casts them itself
        return cast;
    };
    auto* ahead = caster("Ahead", static_cast<Quilo::Raycasting::Raycaster*>(nullptr));
    // The ray starts 2.05 m ahead of the centre, 5 cm beyond the bumper. The bot's own box is on
    // the masked layer, and a ray starting inside it could report the bot itself.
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
        // The side boxes get the car's own half width and half height, so they probe for a gap the
        // size of the car.
        side->m_settings.extents = Vector2(kBotHalfSize.x, kBotHalfSize.y);
        side->m_settings.maxHits = 4;
        side->m_settings.layerMask = 1 << kBotLayer;
    }
    auto* bot = go->AddComponent<BotController>();
    bot->m_vehicle = vehicle;
    // The same layer as the casters: a spot taken by another bot or by a wall is refused.
    bot->m_spawnMask = 1 << kBotLayer;
    bot->m_forwardCaster = ahead;
    bot->m_leftSideCaster = left;
    bot->m_rightSideCaster = right;
    // The tests read the first entry of this list to see whether a bot's collider is on.
    bot->m_colliders = {box};
    return go;
}
// Registered when the program loads, before any test runs, so the asset lists can name these
// templates. The last one carries no driver and serves the case in which a template turns out to
// hold no bot.
const TemplateRegistration botA("Tests/TrafficBotA", MakeBot<>);
const TemplateRegistration botB("Tests/TrafficBotB", MakeBot<>);
const TemplateRegistration countingBot("Tests/CountingBot", MakeBot<CountingVehicle>);
const TemplateRegistration notABot("Tests/NotABot", [] { return GameObject::Create("Crate"); });

// A rider the test moves along the road: it reports the closest point, speed and velocity it is given.
class RoadRider : public TestSupport::FakeRoadBike {
public:
    // Kept apart from the speed so that a test can make the two disagree, such as a rider with a
    // speed of 20 m/s and no velocity along the road.
    Vector3 m_velocity;
    Vector3 velocity() const override { return m_velocity; }
    // Stands at that distance of the road, riding along it (backwards for a negative speed).
    void Ride(const VertexPath& road, float distance, float speed) {
        point = road.GetPathPointAtDistance(distance);
        transform()->SetPosition(point.position);
        // The sign is kept in both values: at -5 the rider reports a speed of -5 and a velocity of
        // 5 m/s against the path.
        m_speed = speed;
        m_velocity = point.direction * speed;
    }
};

RoadLane Lane(float offset, bool reversed, float minKmh = 60.0f, float maxKmh = 90.0f) {
    // The index is left alone because Layout runs the edit hook, which numbers the lanes.
    RoadLane lane;
    lane.offsetFromCenter = offset;
    lane.width = 3.5f;
    lane.speedRange = Vector2(minKmh, maxKmh);
    lane.reversed = reversed;
    return lane;
}

// The caller owns the layout. The controller is handed a plain pointer, so the result has to be
// kept for as long as the controller uses it.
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
        // A fixed seed makes the controller's random choices the same in every run of a test.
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
        // A test that needs other templates overwrites this same list before it initialises the
        // controller.
        JsonFields::FromJsonOverwrite(R"({"_assets":["Tests/TrafficBotA","Tests/TrafficBotB"]})", bots);
        // The outer lanes reach from -7 to 7 m, which makes the road 14 m wide.
        twoWay = Layout({Lane(-5.25f, true), Lane(-1.75f, true), Lane(1.75f, false), Lane(5.25f, false)});
    }

    RoadRider* AddRider(float distance, float speed = 0.0f) {
        RoadRider* rider = nullptr;
        {
            Application::BuildScope scope;
            rider = GameObject::Create("Rider")->AddComponent<RoadRider>();
            // All riders share the fixture's config and, below, its road, so a change to either
            // reaches riders that already exist.
            rider->m_config = &config;
        }
        rider->ownPath = &road;
        rider->Ride(road, distance, speed);
        // Being in this list is what hands a rider to the controller, through Initialize. A test
        // that never initialises has to add its riders to the controller itself.
        riders.push_back(rider);
        return rider;
    }

    // The controller over the two-way layout; its components start with the next frame.
    TrafficController* MakeController(RoadLayout* layout = nullptr) {
        Application::BuildScope scope;
        auto* go = GameObject::Create("Traffic");
        // The holder is an object of its own, not a child of the controller, so the cars placed
        // under it outlive the controller.
        holder = GameObject::Create("Bots")->transform();
        traffic = go->AddComponent<TrafficController>();
        auto* roadHolder = GameObject::Create("Road")->AddComponent<PathHolder>();
        // The holder gets a copy while the riders point at the fixture's road. Distances agree
        // only while both are equal, so a test that wants another road must replace it before
        // calling this.
        roadHolder->Path() = road;
        traffic->m_pathHolder = roadHolder;
        traffic->m_holder = holder;
        // With a single layout there is nothing to choose between: either it fits the asked
        // traffic direction or the initialisation fails.
        traffic->m_layouts = {layout ? layout : twoWay.get()};
        traffic->m_botsList = &bots;
        return traffic;
    }

    Task<> Initialize(float multiplier, bool reversedTraffic = true) {
        RaceSettingsSE settings;
        settings.TrafficMultiplier = multiplier;
        settings.ReversedTraffic = reversedTraffic;
        // A vector of riders does not convert to a vector of interface pointers, so the pointers
        // are converted one by one.
        std::vector<ISplinePlayerVehicle*> players(riders.begin(), riders.end());
        return traffic->Initialize(players, settings);
    }
    // Initialises and runs frames until the task has ended.
    void Start(float multiplier, bool reversedTraffic = true) {
        Task<> task = Initialize(multiplier, reversedTraffic);
        // The pool grows by one bot per frame, so a multiplier of 0.5 with one rider takes about
        // 50 frames; 500 leaves ample room. A failed assertion here leaves only this helper, so
        // the calling test goes on to its own checks.
        ASSERT_TRUE(Runner().RunUntil([&] { return task.IsCompleted(); }, 500));
        try {
            // A completed task may still have failed. Result throws the stored exception, and its
            // message then becomes the test failure.
            task.Result();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    void TearDown() override {
        // Several tests stop time, and one that ends early on a failed assertion would otherwise
        // leave the next test with physics standing still.
        Time::SetTimeScale(1.0f);
        riders.clear();
        EngineTest::TearDown();
    }
    // Ends the controller, its bots and the riders, for the next case of a table.
    void ClearScene() {
        Time::SetTimeScale(1.0f);
        Object::DestroyImmediate(traffic->gameObject());
        // The cars hang under the holder and survive the controller. Left behind, they would
        // occupy spots on the next case's road.
        Object::DestroyImmediate(holder->gameObject());
        for (RoadRider* rider : riders) Object::DestroyImmediate(rider->gameObject());
        // The pointers do not own the riders; after the line above they point at destroyed objects
        // and must not reach the next Initialize.
        riders.clear();
    }

    // The index is not checked, so it has to lie in [0, PoolSize()).
    BotController* Bot(int32_t index) const { return traffic->botInstances()[static_cast<size_t>(index)].Get(); }
    int32_t PoolSize() const { return static_cast<int32_t>(traffic->botInstances().size()); }
    // [0, active) are on with their cars and colliders, the rest off; the balance counts the active directions.
    void ExpectPartitionedAndBalanced() const {
        const int32_t active = traffic->activeBotCount();
        ASSERT_GE(active, 0);
        ASSERT_LE(active, PoolSize());
        float balance = 0.0f;
        for (int32_t i = 0; i < PoolSize(); ++i) {
            BotController* bot = Bot(i);
            ASSERT_NE(bot, nullptr);
            const bool on = i < active;
            EXPECT_EQ(bot->Enabled(), on) << "bot " << i << " of " << active << " active";
            EXPECT_EQ(bot->vehicle()->enabled(), on) << "bot " << i;
            EXPECT_EQ(bot->m_colliders.front()->Enabled(), on) << "bot " << i;
            if (on) balance += bot->vehicle()->directionMultiplier();
        }
        // The balance is a sum of +1 and -1, which floats hold exactly, so no tolerance is needed.
        EXPECT_EQ(traffic->botDirectionCoefficient(), balance);
    }
    // A block on the bots' layer along the first straight, centred at x and width wide.
    static GameObject* Wall(float x, float width) {
        Application::BuildScope scope;
        auto* wall = GameObject::Create("Wall");
        wall->SetLayer(kBotLayer);
        // Centred at z = 500 and 1000 m long, the block covers the whole straight from 0 to 1000.
        wall->transform()->SetPosition(Vector3(x, 0.0f, 500.0f));
        wall->AddComponent<BoxCollider>()->SetSize(Vector3(width, 10.0f, 1000.0f));
        return wall;
    }
    // Over the lanes left (x < 0) or right of the centre.
    static GameObject* Wall(bool left) { return Wall(left ? -3.5f : 3.5f, 6.5f); }
    float BotDistance(int32_t index) const { return Bot(index)->vehicle()->pathDistance(); }
    float Wrap(float distance) const {
        const float length = road.Length();
        // fmod keeps the sign of its first argument, hence the added length and the second pass:
        // on 2080 m, -10 stays -10, becomes 2070 and remains 2070, while 2090 becomes 10, then
        // 2090, then 10 again.
        return std::fmod(std::fmod(distance, length) + length, length);
    }

    VertexPath road{{{0, 0, 0}, {0, 0, 1000}, {40, 0, 1000}, {40, 0, 0}}, true};
    PlayerProgressService* service = nullptr;
    AssetsList bots;
    std::unique_ptr<RoadLayout> twoWay;
    VehicleConfigBase config;
    std::vector<RoadRider*> riders;
    Transform* holder = nullptr;
    TrafficController* traffic = nullptr;
};

// Distances outside the loop are brought into it first: -50 on 2080 m is 2030, which is 40 m from
// 2070. Of the two ways round the shorter counts, so 5 and 95 on 100 m are 10 apart and not 90. A
// length of 0 cannot be wrapped and leaves the plain difference, 7.
TEST(TrafficControllerPathTest, LoopedDistancesTakeTheShorterWayRoundFromAnyDistance) {
    struct Case {
        float a, b, length, apart;
    };
    const Case cases[] = {
        {10.0f, 30.0f, 100.0f, 20.0f},  {5.0f, 95.0f, 100.0f, 10.0f},     {-5.0f, 5.0f, 100.0f, 10.0f},
        {-50.0f, 2070.0f, 2080.0f, 40.0f}, {2130.0f, 10.0f, 2080.0f, 40.0f}, {5.0f, 12.0f, 0.0f, 7.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TrafficController::ClosestDistanceOnPath(c.a, c.b, c.length), c.apart, 1e-3f)
            << c.a << " " << c.b << " on " << c.length;
}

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
        // The references were copied beforehand because the controller's own list goes away with
        // it. A reference tests false once its object is destroyed.
        Object::Destroy(traffic->gameObject());
        // Destroy, unlike DestroyImmediate, takes effect with the frame, so one has to pass before
        // the references are checked.
        Runner().Step();
        for (const auto& bot : pool) EXPECT_FALSE(bot);
        EXPECT_EQ(holder->ChildCount(), pool.size());
        // ClearScene cannot be used here, as it would go through the controller that is already
        // destroyed.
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
    // The limit is 12.5. With 12 bots placed the count is still below it, so a thirteenth follows
    // and the loop stops.
    EXPECT_EQ(traffic->activeBotCount(), 13);  // while 0.25 x 50 exceeds the count
    for (int32_t i = 0; i < traffic->activeBotCount(); ++i) {
        SCOPED_TRACE(i);
        // The rider stands at 300 and the radius is 400, so the fill reaches from 300 to 700:
        // forward along the path, never behind the rider.
        EXPECT_GE(BotDistance(i), 300.0f - 1e-3f);
        EXPECT_LE(BotDistance(i), 700.0f + 1e-3f);
    }
}

// Thin walls along the straight a metre from every lane's centre leave a car's box (half width 0.9) a spot
// and no more.
TEST_F(TrafficControllerTest, ASpotIsFreeWhenTheCarsOwnBoxFitsThere) {
    AddRider(300.0f);
    MakeController();
    traffic->m_spawnRadius = 400.0f;
    // For the lane at 1.75 the walls stand at 0.75 and 2.75. Being 0.1 m thick, they leave 0.95 m
    // on either side of the centre, 5 cm more than the car needs. A check with a larger box would
    // find no spot at all, while the right one places the same 13 bots as on the open road.
    for (float lane : {-5.25f, -1.75f, 1.75f, 5.25f})
        for (float side : {-1.0f, 1.0f}) Wall(lane + side, 0.1f);
    Start(0.5f);
    ASSERT_TRUE(traffic->IsInitialized());
    EXPECT_EQ(traffic->activeBotCount(), 13);
}

TEST_F(TrafficControllerTest, AFillOnABlockedRoadGivesUpAfterItsFailures) {
    AddRider(300.0f);
    MakeController();
    {
        Application::BuildScope scope;
        auto* wall = GameObject::Create("Wall");
        wall->SetLayer(kBotLayer);
        wall->transform()->SetPosition(Vector3(0.0f, 0.0f, 500.0f));
        // 30 m across covers the 14 m road with room to spare, so no lane has a free spot anywhere
        // on the straight.
        wall->AddComponent<BoxCollider>()->SetSize(Vector3(30.0f, 10.0f, 1000.0f));
    }
    Task<> task = Initialize(0.5f);
    // Only the building of the pool takes frames. Waiting for the fiftieth bot therefore isolates
    // the fill, which must be over one frame later.
    ASSERT_TRUE(Runner().RunUntil([&] { return traffic->botInstances().size() == 50u; }, 100));
    Runner().Step();  // the fill fails through its failures without waiting a frame
    EXPECT_TRUE(task.IsCompleted());
    // A road without room is no error: the initialisation succeeds with every bot switched off.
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
        // Both switches are set before the initialisation, which must respect them and not reset
        // them.
        traffic->SetForcedNoEnableTraffic(c.forcedNoTraffic);
        traffic->SetTrafficAppearState(!c.spawningOff);
        // Read before the call because the ramp counts from the start of the initialisation, not
        // from the finished pool. The tolerance of 0.001 corresponds to about 0.13 s of ramp, less
        // than the ten frames, 0.5 s, that ten bots take to build.
        const float started = Time::time();
        Start(0.1f);
        EXPECT_TRUE(traffic->IsInitialized());
        EXPECT_EQ(traffic->activeBotCount(), 0);
        Runner().RunSeconds(20.0f);
        EXPECT_EQ(traffic->activeBotCount(), 0);
        traffic->RecalculateRealtimeBotMultiplier();
        // A held-off fill leaves the ramp running from the initialisation.
        EXPECT_NEAR(traffic->runtimeBotMultiplier(), 0.25f + 0.0075f * (Time::time() - started), 1e-3f);

        // Both switches are opened whichever one the case had closed, so the fill below has
        // nothing left to hold it back.
        traffic->SetForcedNoEnableTraffic(false);
        traffic->SetTrafficAppearState(true);
        Task<> fill = traffic->SpawnAround(rider);
        // No frame has run since SpawnAround was called: the ramp restarts with the call itself,
        // not when the fill ends.
        traffic->RecalculateRealtimeBotMultiplier();
        EXPECT_NEAR(traffic->runtimeBotMultiplier(), 0.25f, 1e-3f);
        ASSERT_TRUE(Runner().RunUntil([&] { return fill.IsCompleted(); }, 100));
        EXPECT_EQ(traffic->activeBotCount(), 3);  // while 0.25 x 10 exceeds the count
        ClearScene();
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
    // The ramp climbs by 0.75 over 100 s, 0.0075 per second: 0.25 + 50 x 0.0075 = 0.625. The last
    // step shows that it stays at 1 after that.
    for (const Step& step : {Step{0.0f, 0.25f}, Step{50.0f, 0.625f}, Step{50.0f, 1.0f}, Step{50.0f, 1.0f}}) {
        Runner().RunSeconds(step.seconds);
        traffic->RecalculateRealtimeBotMultiplier();
        EXPECT_NEAR(traffic->runtimeBotMultiplier(), step.multiplier, 1e-3f);
    }
    (void)traffic->SpawnAround(rider);
    // The pool is empty and there is nothing to place, yet the call alone puts the ramp back to
    // its start.
    traffic->RecalculateRealtimeBotMultiplier();
    EXPECT_NEAR(traffic->runtimeBotMultiplier(), 0.25f, 1e-3f);
}

// Riders crowded together get a thinner pool each: 0.75 for two on one spot, 5/9 for three, 1/6
// for six. Two riders get the full density from one radius, 50 m, apart, and more distance adds
// nothing. The seam case needs the looped distance: 2070 and 10 are 20 m apart on this road, and a
// plain difference of 2060 would give 1 where 0.85 is due.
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
        // The controller is never initialised here, so the riders are added by hand; the density
        // depends on them and not on a pool.
        for (float at : c.at) traffic->AddPlayerVehicle(AddRider(at));
        // A rider counted twice would add distances of zero and change the density, so a repeated
        // add must do nothing.
        traffic->AddPlayerVehicle(riders.front());  // listed once
        traffic->RecalculateRealtimeBotMultiplier();
        EXPECT_NEAR(traffic->runtimeBotMultiplier(), c.multiplier, 1e-4f);
        EXPECT_EQ(traffic->playerToPlayerDistances().Count(), 0);
        // Three riders make 3 pairs and six make 6 x 5 / 2 = 15. The list has room for 12, so only
        // the last case makes it grow, to 24; the others must leave its storage alone.
        EXPECT_EQ(traffic->playerToPlayerDistances().Capacity(), c.at.size() == 6 ? 24 : 12);
        traffic->RecalculateRealtimeBotMultiplier();  // the same again from the emptied list
        EXPECT_NEAR(traffic->runtimeBotMultiplier(), c.multiplier, 1e-4f);

        EXPECT_TRUE(traffic->RemovePlayerVehicle(riders.back()));
        // The second removal reports false, which also shows that the rider was listed once.
        EXPECT_FALSE(traffic->RemovePlayerVehicle(riders.back()));
        ClearScene();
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
    // The limit is 50 m and belongs to the kept side: 50 stays and 50.5 goes. Across the seam it
    // is 10 m from 2070 to the end of the loop plus 40 m beyond it, which makes exactly 50.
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
        // 0.01 x 100 makes a pool of one, and the fill limit of 0.25 is above the count of 0, so
        // that one bot is placed.
        Start(0.01f);  // one bot
        ASSERT_EQ(traffic->activeBotCount(), 1);
        // With spawning off, a bot that is switched off cannot come back before the counts are
        // read.
        traffic->SetTrafficAppearState(false);
        traffic->SetTrafficDissappearState(c.despawning);
        Time::SetTimeScale(0.0f);  // no physics steps: the bot stays where it is put
        BotController* bot = Bot(0);
        const RoadLane lane = bot->vehicle()->currentLane();
        const float direction = bot->vehicle()->directionMultiplier();
        const PathPoint point = road.GetPathPointAtDistance(c.botAt);
        // The fill chose a random distance, so the bot is put down again at the exact one. Its
        // lane and direction are kept, because the balance checked below still counts the
        // direction it was first placed with.
        bot->InitializeOnPath(lane, c.botAt, point.position, Quaternion::LookRotation(point.direction * direction),
                              direction < 0.0f);
        rider->Ride(road, c.riderAt, 0.0f);
        Runner().RunFrames(2);
        EXPECT_EQ(traffic->activeBotCount(), c.kept ? 1 : 0);
        EXPECT_EQ(bot->Enabled(), c.kept);
        EXPECT_EQ(bot->vehicle()->enabled(), c.kept);
        // Switching a bot off must also take its direction out of the balance, or later spawns
        // would lean the wrong way.
        EXPECT_EQ(traffic->botDirectionCoefficient(), c.kept ? direction : 0.0f);
        ClearScene();
    }
}

// One bot, no fill, spawning at full density; time stands still, so the bot stays where it is placed.
class EdgeSpawnTest : public TrafficControllerTest {
protected:
    void SetUp() override {
        TrafficControllerTest::SetUp();
        // One lane per layout leaves the controller no choice of lane, so the direction of the
        // spawned bot is known beforehand.
        along = Layout({Lane(1.75f, false)});
        against = Layout({Lane(-1.75f, true)});
    }
    void StartStill(RoadLayout* layout, bool flip = false) {
        MakeController(layout);
        traffic->m_runtimeBotMultiplierMin = 1.0f;
        traffic->SetFlipDirection(flip);
        // Spawning is off while Start runs, so the first fill leaves the only bot unused. It comes
        // back on only once time stands still, and a bot that appears after that came from an edge
        // spawn and has not moved since.
        traffic->SetTrafficAppearState(false);
        // The asked traffic direction has to match the layout, otherwise the initialisation fails.
        Start(0.01f, layout->Reversed());
        ASSERT_EQ(traffic->activeBotCount(), 0);
        Time::SetTimeScale(0.0f);
        traffic->SetTrafficAppearState(true);
    }
    // How many of that many spawn attempts (every tenth frame) place the bot, switched off after each.
    int CountSpawns(int attempts) {
        int spawns = 0;
        for (int i = 0; i < attempts; ++i) {
            Runner().RunFrames(10);
            if (traffic->activeBotCount() == 0) continue;
            ++spawns;
            // The pool holds a single bot. Left on, it would stop every later attempt, so it is
            // freed after each spawn and an attempt counts once at most.
            traffic->DisableAllActiveBots();
        }
        return spawns;
    }

    std::unique_ptr<RoadLayout> along;
    std::unique_ptr<RoadLayout> against;
};

// A bot should enter from the side where it and the rider close in on each other. The lane runs at
// 16.7 m/s: a rider at 20 catches up with it, so the bot appears ahead; at 12 the bot is the
// faster one and comes from behind. For a rider moving backwards in the oncoming lane's direction
// the same comparison holds with the sides swapped: at 20 the bot is at the lower distance, at 12
// at the higher one.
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
        // Replaces only the velocity that Ride had set. The speed stays, so a heading of 0 means a
        // rider with speed whose motion has no part along the path.
        rider->m_velocity = rider->point.direction * (c.heading * c.speed);
        StartStill(c.oncomingLane ? against.get() : along.get(), c.flip);
        // An attempt comes every tenth frame, so fifteen frames hold at least one, and at 12 m/s
        // or more each attempt succeeds.
        ASSERT_TRUE(Runner().RunUntil([&] { return traffic->activeBotCount() == 1; }, 15));
        // Bots appear half a metre inside the 50 m radius, so a fresh one is not beyond the
        // distance at which bots are switched off.
        EXPECT_NEAR(BotDistance(0), Wrap(1000.0f + c.side * 49.5f), 1e-3f);
        // A lane runs the rider's way if it is neither reversed nor flipped, or both.
        const bool sameWay = c.oncomingLane == c.flip;
        EXPECT_EQ(Bot(0)->vehicle()->directionMultiplier(), sameWay ? 1.0f : -1.0f);
        EXPECT_EQ(traffic->botDirectionCoefficient(), sameWay ? 1.0f : -1.0f);
        EXPECT_LE(Bot(0)->vehicle()->speed(), c.speed + 1e-3f);  // no faster than the rider
        ClearScene();
    }
}

TEST_F(EdgeSpawnTest, NoBotAppearsWithinTheRadiusOfAnotherRider) {
    struct Case {
        const char* name;
        float secondAt;
        bool spawns;
    };
    // The spot for the first rider is 1049.5. It is 49.5 m from a second rider on the same spot,
    // too close, but 50.5 m from one at 1100, just outside the radius.
    for (const Case& c : {Case{"second rider on the same spot", 1000.0f, false},
                          Case{"second rider 100 m on", 1100.0f, true}}) {
        SCOPED_TRACE(c.name);
        AddRider(1000.0f, 20.0f);
        AddRider(c.secondAt, 20.0f);
        StartStill(along.get());
        // At 20 m/s the chance is full, so of twenty attempts none may succeed on the blocked road
        // and at least one must on the free one.
        EXPECT_EQ(CountSpawns(20) > 0, c.spawns);
        ClearScene();
    }
}

// The expected chances fit the compensated speed divided by 10 m/s and held between 1 % and 100 %:
// 5 x 1 and 2.5 x 2 both give 50 %, 12 gives 100 %, and standing or rolling backwards still leaves
// 1 %. The bounds are wide on purpose: 300 attempts at 50 % average 150 spawns with a deviation of
// about 9, so 110 to 190 leaves more than four deviations either way.
TEST_F(EdgeSpawnTest, TheSpawnChanceFollowsTheCompensatedSpeedWithinOnePercentAndFull) {
    struct Case {
        float speed;
        float compensation;
        int attempts;
        int least;
        int most;
    };
    // Enough attempts at 1 % that a chance of 0 would show (no spawn in 1000 has odds of 4e-5).
    const Case cases[] = {
        {0.0f, 1.0f, 1000, 1, 30},     // 1 %
        {-5.0f, 1.0f, 1000, 1, 30},    // 1 %
        {5.0f, 1.0f, 300, 110, 190},   // 50 %
        {2.5f, 2.0f, 300, 110, 190},   // 50 %
        {12.0f, 1.0f, 300, 300, 300},  // every attempt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s x " << c.compensation);
        // The config outlives each case, so every case writes its own value and none inherits the
        // one before.
        JsonFields::FromJsonOverwrite("{\"_speedCompensationValue\":" + std::to_string(c.compensation) + "}", config);
        AddRider(1000.0f, c.speed);
        StartStill(along.get());
        const int spawns = CountSpawns(c.attempts);
        EXPECT_GE(spawns, c.least);
        EXPECT_LE(spawns, c.most);
        ClearScene();
    }
}

TEST_F(TrafficControllerTest, InitialisationFailsWithoutAFittingLayoutOrTemplatesAndStaysIdle) {
    // One of the two names is good, which shows that a single missing template fails the whole
    // initialisation.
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
        // Start is not used here because it would report the expected exception as a test failure.
        Task<> task = Initialize(0.5f, c.reversedTraffic);
        Runner().RunFrames(3);
        ASSERT_TRUE(task.IsFaulted());
        // The task was just asserted to be faulted, so Result throws and the message check in the
        // handler does run.
        try {
            task.Result();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        EXPECT_FALSE(traffic->IsInitialized());
        EXPECT_EQ(traffic->activeBotCount(), 0);
        // A failure must leave no half-built pool behind, not even when the template exists and
        // only its content is wrong.
        EXPECT_TRUE(traffic->botInstances().empty());
        ClearScene();
    }
}

TEST_F(TrafficControllerTest, ASecondInitialisationWaitsForTheFirstAndBuildsNoSecondPool) {
    AddRider(300.0f);
    MakeController();
    Task<> first = Initialize(0.1f);
    Runner().RunFrames(3);
    // Three frames cannot build ten bots at one per frame, so the second call arrives while the
    // first is still at work.
    ASSERT_FALSE(first.IsCompleted());
    Task<> second = Initialize(0.5f);
    ASSERT_TRUE(Runner().RunUntil([&] { return second.IsCompleted(); }, 100));
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_FALSE(second.IsFaulted());
    // Ten bots come from the first call's 0.1. The second asked for 0.5, which would have made 50;
    // its settings are dropped and it only waits.
    EXPECT_EQ(traffic->botInstances().size(), 10u);
    EXPECT_TRUE(traffic->IsInitialized());

    Task<> third = Initialize(0.5f);  // after success: at once, nothing changes
    // No frame runs between the call and this check, so the task has to come back already
    // finished.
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
    // Without a context the first call is held at its wait, which leaves time for the second to
    // join before anything has failed.
    Object::DestroyImmediate(GameContext::Instance()->gameObject());  // the first waits for a context
    Task<> first = Initialize(0.5f);
    Task<> second = Initialize(0.5f);
    Runner().RunFrames(3);
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    {
        Application::BuildScope scope;
        // A new context releases the first call, which then runs into the missing template and
        // fails for both.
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
    auto note = [&events](const char* what) {
        return [&events, what](bool on) { events.push_back(std::string(what) + (on ? " on" : " off")); };
    };
    traffic->trafficAppearStateChanged += note("appear");
    traffic->trafficDissappearStateChanged += note("dissappear");
    // Both switches start out on, so these two calls must stay silent.
    traffic->SetTrafficAppearState(true);  // already on
    traffic->SetTrafficDissappearState(true);
    traffic->SetTrafficAppearState(false);
    traffic->SetTrafficAppearState(false);
    traffic->SetTrafficDissappearState(false);
    traffic->SetTrafficAppearState(true);
    // Six calls, three changes. The list also fixes the order in which the events arrive.
    EXPECT_EQ(events, (std::vector<std::string>{"appear off", "dissappear off", "appear on"}));
    EXPECT_TRUE(traffic->canTrafficAppear());
    EXPECT_FALSE(traffic->canTrafficDissappear());
}

TEST_F(TrafficControllerTest, ARandomActiveBotIsOneOfTheActivePartOrNone) {
    AddRider(300.0f);
    MakeController();
    // Asking before there is a pool is allowed and gives null.
    EXPECT_EQ(traffic->GetRandomActiveBot(), nullptr);
    Start(0.2f);
    const int32_t active = traffic->activeBotCount();
    // With a single active bot the draws below would prove little, so more than one is required.
    ASSERT_GT(active, 1);
    for (int i = 0; i < 20; ++i) {
        BotController* bot = traffic->GetRandomActiveBot();
        bool listed = false;
        for (int32_t k = 0; k < active; ++k) listed = listed || Bot(k) == bot;
        EXPECT_TRUE(listed);
    }
    // The pool still exists after this; only its active part is empty, and that alone must decide
    // the answer.
    traffic->DisableAllActiveBots();
    EXPECT_EQ(traffic->GetRandomActiveBot(), nullptr);
    EXPECT_EQ(traffic->botDirectionCoefficient(), 0.0f);
}

TEST_F(TrafficControllerTest, BotsMoveEverySecondPhysicsStepByTwiceTheStepAtAnyFrameRate) {
    struct Case {
        float frameTime;
        float fixedStep;
    };
    JsonFields::FromJsonOverwrite(R"({"_assets":["Tests/CountingBot"]})", bots);
    // Frames of 0.01 s hold a physics step only every second time, those of 0.03 s hold one or two
    // by turns, and those of 0.04 s hold two. The pairing of steps must therefore carry over from
    // frame to frame and not start again with each.
    for (const Case& c : {Case{0.02f, 0.02f}, Case{0.01f, 0.02f}, Case{0.03f, 0.02f}, Case{0.04f, 0.02f}}) {
        SCOPED_TRACE(testing::Message() << "frames of " << c.frameTime << " s, steps of " << c.fixedStep << " s");
        Time::SetFixedDeltaTime(c.fixedStep);
        Runner().SetFrameTime(c.frameTime);
        AddRider(300.0f);
        MakeController();
        Start(0.02f);  // two bots, one placed
        ASSERT_EQ(traffic->activeBotCount(), 1);
        // With both switches off no bot is added or removed, so bot 0 stays the moving one and bot
        // 1 the parked one for the whole run.
        traffic->SetTrafficAppearState(false);
        traffic->SetTrafficDissappearState(false);
        auto* moving = dynamic_cast<CountingVehicle*>(Bot(0)->vehicle());
        auto* parked = dynamic_cast<CountingVehicle*>(Bot(1)->vehicle());
        ASSERT_TRUE(moving && parked);
        // Drops anything recorded before the measured two seconds.
        moving->steps.clear();
        Runner().RunSeconds(2.0f);
        float moved = 0.0f;
        for (float step : moving->steps) {
            EXPECT_FLOAT_EQ(step, 2.0f * c.fixedStep);
            moved += step;
        }
        // Two seconds are 100 physics steps, or 50 moves of 0.04 s. The window may open or close
        // between the two steps of a pair, hence a tolerance of one whole move.
        EXPECT_NEAR(moved, 2.0f, 2.0f * c.fixedStep + 1e-3f);
        EXPECT_TRUE(parked->steps.empty());
        ClearScene();
    }
}

TEST_F(TrafficControllerTest, NothingIsSteppedBeforeTheInitialisationEnds) {
    JsonFields::FromJsonOverwrite(R"({"_assets":["Tests/CountingBot"]})", bots);
    AddRider(300.0f);
    MakeController();
    Task<> task = Initialize(0.2f);
    Runner().RunFrames(10);  // half the pool made
    ASSERT_FALSE(task.IsCompleted());
    // A bot moved as soon as it joined the pool, without waiting for the rest, would show up here
    // with recorded steps.
    for (const auto& bot : traffic->botInstances())
        EXPECT_TRUE(dynamic_cast<CountingVehicle*>(bot->vehicle())->steps.empty());
}

// A ring road of 300 m radius with the two-way layout: gentle curves all round.
VertexPath Ring() {
    std::vector<Vector3> points;
    for (int i = 0; i < 180; ++i) {
        // One point every 2 degrees, about 10.5 m apart, for a loop of about 1885 m. The last
        // point is at 358 degrees, and the closed path joins it to the first without a repeated
        // point.
        const float angle = static_cast<float>(i) * 2.0f * 3.14159265f / 180.0f;
        points.emplace_back(300.0f * std::sin(angle), 0.0f, 300.0f * std::cos(angle));
    }
    return VertexPath(points, true);
}

// Random runs of fills, despawns, edge spawns and resets around a rider riding the ring: the pool stays
// partitioned, the balance counts the active bots' directions, no two active bots overlap and none leaves the
// road.
TEST_F(TrafficControllerTest, ThePoolStaysPartitionedBalancedAndOnTheRoadThroughRandomRuns) {
    // Replaced before the riders and the controller are made, because MakeController copies the
    // road.
    road = Ring();
    const float length = road.Length();
    // Slack in the test's favour: cars may stand half a metre over the edge, and an overlap counts
    // only when it is deeper than half a metre.
    const float margin = 0.5f;
    for (int seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Random::Global().InitState(seed);
        // A generator apart from the global one keeps the test's draws from shifting the
        // controller's, and a seed named in a failure replays the same run.
        Random script(seed + 1000);  // the test's own draws
        float at = script.Range(0.0f, length);
        const float speed = 20.0f;
        RoadRider* rider = AddRider(at, speed);
        MakeController();
        traffic->m_spawnRadius = 60.0f;
        Start(0.2f);  // 20 bots
        for (int frame = 0; frame < 300 && !HasFailure(); ++frame) {
            // 20 m/s x 0.05 s moves the rider 1 m per frame, so without jumps a run covers 300 m.
            at = Wrap(at + speed * 0.05f);
            const float roll = script.Value();
            if (roll < 0.01f)
                traffic->DisableAllActiveBots();
            else if (roll < 0.02f)
                (void)traffic->SpawnAround(rider);
            else if (roll < 0.03f)
                at = Wrap(at + script.Range(100.0f, 500.0f));  // a respawn: the bots left behind go
            // The rider is moved before the frame runs, so the controller sees the new place,
            // jumps included, in that same frame.
            rider->Ride(road, at, speed);
            Runner().Step();

            const int32_t active = traffic->activeBotCount();
            ASSERT_GE(active, 0);
            ASSERT_LE(static_cast<size_t>(active), traffic->botInstances().size());
            float balance = 0.0f;
            for (int32_t i = 0; i < static_cast<int32_t>(traffic->botInstances().size()); ++i) {
                BotController* bot = Bot(i);
                ASSERT_NE(bot, nullptr);
                TrafficVehicle* car = bot->vehicle();
                const bool on = i < active;
                ASSERT_EQ(bot->Enabled(), on) << "bot " << i << " of " << active << " active";
                ASSERT_EQ(car->enabled(), on);
                ASSERT_EQ(bot->m_colliders.front()->Enabled(), on);
                if (!on) continue;
                const Vector3 position = car->transform()->Position();
                // The place and direction are measured from the car's actual pose and not from its
                // own path distance, so a car that drifted away from its bookkeeping is noticed.
                const float along = road.GetClosestDistanceAlongPath(position).distance;
                const PathPoint nearest = road.GetPathPointAtDistance(along);
                // The path direction turned a quarter to the right in the ground plane: +Z gives
                // +X. This is the side on which lane offsets are positive.
                const Vector3 right(nearest.direction.z, 0.0f, -nearest.direction.x);
                const float lateral = Vector3::Dot(position - nearest.position, right);
                // Half of the 14 m road plus the margin lets a car's centre be at most 7.5 m from
                // the middle.
                ASSERT_LE(std::abs(lateral), traffic->roadLayout()->roadWidth() / 2.0f + margin) << "bot " << i;
                ASSERT_NEAR(position.y, nearest.position.y, margin) << "bot " << i;
                const bool alongPath = Vector3::Dot(car->transform()->Forward(), nearest.direction) > 0.0f;
                EXPECT_EQ(car->currentLane().reversed, !alongPath) << "bot " << i;
                balance += alongPath ? 1.0f : -1.0f;
            }
            ASSERT_EQ(traffic->botDirectionCoefficient(), balance);
            for (int32_t i = 0; i < active; ++i)
                for (int32_t j = i + 1; j < active; ++j) {
                    const TrafficVehicle* a = Bot(i)->vehicle();
                    const TrafficVehicle* b = Bot(j)->vehicle();
                    // The other car's centre is taken in this car's own axes and both are treated
                    // as parallel. They overlap when they are less than 1.3 m apart sideways and
                    // less than 3.5 m lengthwise; cars side by side in neighbouring lanes pass
                    // because of the sideways part.
                    const Vector3 apart = a->transform()->InverseTransformPoint(b->transform()->Position());
                    const bool overlap = std::abs(apart.x) < 2.0f * kBotHalfSize.x - margin &&
                                         std::abs(apart.z) < 2.0f * kBotHalfSize.z - margin;
                    ASSERT_FALSE(overlap) << "bots " << i << " and " << j;
                }
        }
        ClearScene();
    }
}

// The road is read from its holder on every use: once the holder is gone the bots are left alone.
TEST_F(TrafficControllerTest, TheRoadIsReadFromItsHolderAndTheBotsStopWithIt) {
    AddRider(300.0f, 20.0f);
    PathHolder* roadHolder = nullptr;
    {
        Application::BuildScope scope;
        // Takes the place of the holder that MakeController sets up, so that the test has a
        // pointer to destroy later.
        roadHolder = GameObject::Create("Road")->AddComponent<PathHolder>();
        roadHolder->Path() = road;
    }
    MakeController();
    traffic->m_pathHolder = roadHolder;
    Start(0.2f);
    // The same address, not an equal copy: a change to the holder's path reaches the controller at
    // once.
    EXPECT_EQ(traffic->path(), &roadHolder->Path());
    ASSERT_GT(traffic->activeBotCount(), 0);
    const float placed = BotDistance(0);
    Runner().RunFrames(10);
    // Shows that the bot does move while the road exists; otherwise the standstill checked below
    // would mean nothing.
    EXPECT_NE(BotDistance(0), placed);

    Object::DestroyImmediate(roadHolder->gameObject());
    EXPECT_EQ(traffic->path(), nullptr);
    const int32_t active = traffic->activeBotCount();
    const float left = BotDistance(0);
    Runner().RunFrames(20);
    // The bots are neither moved nor switched off: without a road there is no distance by which to
    // judge them.
    EXPECT_EQ(traffic->activeBotCount(), active);
    EXPECT_EQ(BotDistance(0), left);
}

// A run reset while the pool is still being built one bot per frame.
TEST_F(TrafficControllerTest, AResetDuringTheBuildLeavesThePoolPartitionedAndBalanced) {
    RoadRider* rider = AddRider(300.0f);
    MakeController();
    Task<> task = Initialize(0.2f);  // 20 bots
    ASSERT_TRUE(Runner().RunUntil([&] { return PoolSize() >= 8; }, 100));
    // The reset hits a pool that is still growing. Bots built after it must join switched off,
    // behind the active ones, whatever the fill started next has placed by then.
    traffic->DisableAllActiveBots();
    Task<> fill = traffic->SpawnAround(rider);
    // The fill and the initialisation run side by side, so both have to end before the pool is
    // judged.
    ASSERT_TRUE(Runner().RunUntil([&] { return task.IsCompleted() && fill.IsCompleted(); }, 500));
    EXPECT_FALSE(task.IsFaulted());
    ASSERT_EQ(PoolSize(), 20);
    EXPECT_GT(traffic->activeBotCount(), 0);
    ExpectPartitionedAndBalanced();
    traffic->DisableAllActiveBots();
    EXPECT_EQ(traffic->activeBotCount(), 0);
    ExpectPartitionedAndBalanced();
}

// A preset fill with one direction walled off leaves the active bots all along (or all against) the path; once
// the road is free the next fill leans the other way.
TEST_F(TrafficControllerTest, NewBotsLeanTowardTheScarcerDirection) {
    for (const bool oncomingWalled : {true, false}) {
        SCOPED_TRACE(oncomingWalled ? "most along the path" : "most against the path");
        RoadRider* rider = AddRider(300.0f);
        MakeController();
        // Reaches from 300 to 900, which lies within the walled straight, so no spot in the closed
        // direction is free.
        traffic->m_spawnRadius = 600.0f;
        traffic->m_runtimeBotMultiplierMin = 0.5f;  // the preset takes at most half the pool
        traffic->m_maxBotPlacementAttempts = 1;
        // With half the road closed many placements fail, so the fill is allowed more failures
        // before it gives up.
        traffic->m_failAttemts = 200;
        // The left wall covers x from -6.75 to -0.25, both oncoming lanes. A car in the nearest
        // open lane reaches inward to 0.85 and stays clear of it.
        GameObject* wall = Wall(oncomingWalled);  // the oncoming lanes are on the left
        Start(0.4f);                              // 40 bots
        const int32_t preset = traffic->activeBotCount();
        // At most 20 bots, half of 40, can be on. Fifteen or more make an imbalance strong enough
        // to steer the next fill.
        ASSERT_GE(preset, 15);
        // The balance equals the count, or its negative, only when every active bot runs the same
        // way.
        ASSERT_EQ(traffic->botDirectionCoefficient(), static_cast<float>(oncomingWalled ? preset : -preset));

        Object::DestroyImmediate(wall);
        traffic->m_maxBotPlacementAttempts = 10;
        traffic->m_runtimeBotMultiplierMin = 1.0f;  // the next fill may take the rest
        traffic->RecalculateRealtimeBotMultiplier();
        Task<> fill = traffic->SpawnAround(rider);
        ASSERT_TRUE(Runner().RunUntil([&] { return fill.IsCompleted(); }, 100));
        const int32_t drawn = traffic->activeBotCount() - preset;
        ASSERT_GE(drawn, 15);
        int32_t against = 0;
        // New bots are added at the end of the active part, so those from the preset count on
        // belong to the second fill. This holds only while no earlier bot is switched off in
        // between; with a radius of 600 m they all stay in range.
        for (int32_t i = preset; i < traffic->activeBotCount(); ++i)
            if (Bot(i)->vehicle()->directionMultiplier() < 0.0f) ++against;
        // Without the lean each direction would get about half of the new bots, so the scarcer one
        // has to come out above that.
        const float share = static_cast<float>(against) / static_cast<float>(drawn);
        if (oncomingWalled)
            EXPECT_GT(share, 0.5f) << against << " of " << drawn;
        else
            EXPECT_LT(share, 0.5f) << against << " of " << drawn;
        ClearScene();
    }
}

TEST_F(TrafficControllerTest, TheColliderSwitchReachesEveryBotAndLeavesSwitchedOffBotsWithout) {
    AddRider(300.0f);
    MakeController();
    // There is no bot yet to act on, so the controller has to remember the switch and apply it to
    // the pool it builds later.
    traffic->DebugDisableAllColliders(true);  // before the pool exists: kept for it
    Start(0.2f);
    const int32_t active = traffic->activeBotCount();
    ASSERT_GT(active, 0);
    auto colliderOn = [&](int32_t i) { return Bot(i)->m_colliders.front()->Enabled(); };
    // Active bots lose their colliders as well, so none may be on anywhere in the pool.
    for (int32_t i = 0; i < static_cast<int32_t>(traffic->botInstances().size()); ++i) EXPECT_FALSE(colliderOn(i));
    // Switching back must not simply turn every collider on: a parked bot with its collider on
    // could block spots for the others.
    traffic->DebugDisableAllColliders(false);
    EXPECT_FALSE(traffic->DisableCollidersOnSpawn());
    for (int32_t i = 0; i < static_cast<int32_t>(traffic->botInstances().size()); ++i)
        EXPECT_EQ(colliderOn(i), i < active) << "bot " << i;
}

}  // namespace
