/*
 * Checks the driver of a traffic car, from the pure gas and brake arithmetic up to whole bots on a
 * four-lane road. The scene fixture builds cars, walls and a player as box colliders. A test then
 * usually drives a bot by hand, casting ahead first and simulating second, and reads gas, brake,
 * lane or lights. Few tests run the engine clock, so positions are mostly those the test chose.
 * Rows that share a scene destroy their cars at the end, because a car left over would be hit by
 * the casts of the next row.
 */
#include "game/traffic/BotController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/spline/VertexPath.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/traffic/RoadLayout.h"
#include "game/traffic/TrafficVehicle.h"
#include "quilo/raycasting/Casters.h"
#include "support/EngineFixture.h"
#include "support/FakeRoadBike.h"

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;
using Game::Scripts::Common::GameContext;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;
using Game::Scripts::Settings::SettingEnum;
using Game::Scripts::Traffic::BotController;
using Game::Scripts::Traffic::DriveDemand;
using Game::Scripts::Traffic::DriveSituation;
using Game::Scripts::Traffic::RoadLane;
using Game::Scripts::Traffic::RoadLayout;
using Game::Scripts::Traffic::SmoothingFraction;
using Game::Scripts::Traffic::TrafficVehicle;
using Game::Scripts::Vehicles::VehicleLight;
using Game::Scripts::Vehicles::VehicleLightType;
using Quilo::Raycasting::Raycaster;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(DriveDemandTest, GasAndBrakeFollowTheRoadAhead) {
    struct Case {
        const char* name;
        DriveSituation situation;
        float demand;
    };
    // The short form lists expected speed, target speed, own speed, whether something is ahead,
    // its speed, and the gap beyond the safe distance, so a negative gap means too close. On the
    // free road these rows give 1 - speed / target: 5 of 10 gives 0.5, and 12 of 10 gives -0.2. A
    // lane speed of 0 or less means full braking, and a NaN input gives 0, neither gas nor brake.
    const Case cases[] = {
        {"free road at rest", {.expectedSpeed = 13.888889f, .targetSpeed = 16.666667f}, 1.0f},
        {"free road at the target", {.expectedSpeed = 10, .targetSpeed = 14, .speed = 14}, 0.0f},
        {"free road half way", {.expectedSpeed = 10, .targetSpeed = 10, .speed = 5}, 0.5f},
        {"free road above the target", {.expectedSpeed = 10, .targetSpeed = 10, .speed = 12}, -0.2f},
        {"following at rest, room ahead", {10, 10, 0, true, 0, 3}, 1.0f},
        {"following at rest, too close", {10, 10, 0, true, 0, -2}, -1.0f},
        {"following at rest, at the safe gap", {10, 10, 0, true, 0, 0}, 0.0f},
        {"following at rest, negative zero speed", {10, 10, -0.0f, true, 0, 3}, 1.0f},
        {"following as fast as the car ahead", {20, 20, 10, true, 10, 5}, 0.25f},
        {"ahead slower and too close", {20, 20, 10, true, 8, -0.2f}, -0.4877778f},
        {"following above the target", {10, 10, 12, true, 12, 10}, -0.3666667f},
        {"above the target, closing in fast", {10, 10, 20, true, 10, 10}, -1.0f},
        {"above the target, closing in slowly", {10, 10, 12, true, 8, 10}, -0.2555556f},
        {"lane speed 0, free road at rest", {0, 0, 0}, -1.0f},
        {"lane speed 0, free road moving", {0, 0, 5}, -1.0f},
        {"lane speed 0, following at rest", {0, 0, 0, true, 0, 3}, -1.0f},
        {"lane speed 0, following", {0, 0, 5, true, 5, 3}, -1.0f},
        {"negative lane speed", {-5, -5, 0}, -1.0f},
        {"speed NaN", {10, 10, kNaN}, 0.0f},
        {"gap NaN", {10, 10, 5, true, 5, kNaN}, 0.0f},
        {"ahead speed NaN", {10, 10, 5, true, kNaN, 3}, 0.0f},
        {"ahead infinitely fast", {10, 10, 5, true, std::numeric_limits<float>::infinity(), 3}, 1.0f},
    };
    for (const Case& c : cases) {
        const float demand = DriveDemand(c.situation);
        EXPECT_FALSE(std::isnan(demand)) << c.name;
        EXPECT_NEAR(demand, c.demand, 1e-5f) << c.name;
    }
}

TEST(DriveDemandTest, SmoothingMovesAShareOfTheWayPerStep) {
    // The share is the step divided by the change time, held between 0 and 1: (1/60) / 0.2 is
    // 1/12, and 0.5 / 0.2 = 2.5 is cut to 1. A change time of 0 means an immediate change even for
    // a step of 0, where the division would be 0 / 0.
    const std::pair<std::pair<float, float>, float> cases[] = {
        {{1.0f / 60.0f, 0.2f}, 1.0f / 12.0f},
        {{0.5f, 0.2f}, 1.0f},
        {{0.0f, 0.2f}, 0.0f},
        {{0.1f, 0.0f}, 1.0f},
        {{0.0f, 0.0f}, 1.0f},
        {{kNaN, 0.2f}, 0.0f},
    };
    for (const auto& [args, fraction] : cases)
        EXPECT_NEAR(SmoothingFraction(args.first, args.second), fraction, 1e-6f) << args.first << " " << args.second;
}

// A lamp: the vehicle switches only its enabled flag.
class BotLamp : public Engine::Behaviour {};

// Each physics step: the drivers cast and drive, then every car moves along its lane.
class BotStepper : public Engine::Behaviour {
public:
    std::vector<BotController*> drivers;
    // May hold cars that have no entry in drivers; those are moved but nobody gives them gas or
    // brake.
    std::vector<TrafficVehicle*> cars;
    void FixedUpdate() override {
        const float dt = Engine::Time::FixedDeltaTime();
        // The casts are finished before a driver simulates, and both come before a car moves, so
        // the drivers decide on the same positions whatever their order in the list.
        for (auto* driver : drivers) driver->ForwardCast();
        for (auto* driver : drivers) driver->Simulate(dt);
        for (auto* car : cars) {
            car->SamplePath();
            car->UpdatePhysics(dt);
        }
    }
};

// Bots on a straight road along +Z with four lanes: 0 runs the other way, 1 to 3 along the road.
class BotSceneTest : public TestSupport::EngineTest {
protected:
    // Pointers to the parts of one car, which become invalid together when its game object is
    // destroyed. A default Bot has only null pointers, which lets a test tell that no car was
    // made. The lamp type also stands in for the renderer and the LOD group, since only their
    // enabled flag is read.
    struct Bot {
        BotController* driver = nullptr;
        TrafficVehicle* car = nullptr;
        Engine::Rigidbody* body = nullptr;
        Engine::BoxCollider* box = nullptr;
        Raycaster* left = nullptr;
        Raycaster* right = nullptr;
        BotLamp* head = nullptr;
        BotLamp* tail = nullptr;
        BotLamp* renderer = nullptr;
        BotLamp* lod = nullptr;
    };

    // A player's bike whose velocity the test sets.
    class Player : public TestSupport::FakeRoadBike {
    public:
        // Reported in place of the motion of the rigidbody, which can itself stay at rest.
        Vector3 moving;
        Vector3 velocity() const override { return moving; }
    };

    void SetUp() override {
        EngineTest::SetUp();
        // Lane centres lie 3.5 m apart, the same as the lane width, so the lanes touch. Lane 1
        // lies on the path itself and covers x from -1.75 to 1.75.
        const float offsets[] = {-3.5f, 0.0f, 3.5f, 7.0f};
        for (int32_t i = 0; i < 4; ++i) {
            RoadLane lane;
            lane.index = i;
            lane.offsetFromCenter = offsets[i];
            lane.width = 3.5f;
            // In km/h, while car speeds are in m/s: 80 to 100 is about 22.2 to 27.8 m/s.
            lane.speedRange = {80, 100};
            lane.reversed = i == 0;
            layout.m_lanes.push_back(lane);
        }
        layout.OnValidate();
        Runner().RunFrames(1);  // game time starts
    }

    // Relies on the lanes being stored in the order of their index. The result is a copy, so
    // changing it leaves the layout as it was.
    RoadLane Lane(int32_t index) const { return layout.m_lanes[static_cast<size_t>(index)]; }

    Raycaster* AddCaster(GameObject* owner, const char* name, const Vector3& from, float distance) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(owner->transform(), false);
        auto* caster = go->AddComponent<Raycaster>();
        // Keeps the caster from updating by itself; a cast happens when the driver asks for one.
        caster->m_updateType = Quilo::Shared::UpdateType::None;
        caster->m_settings.from = from;
        caster->m_settings.direction = {0, 0, 1};
        caster->m_settings.distance = distance;
        caster->m_settings.maxHits = 8;
        caster->m_settings.layerMask = Engine::Physics::kAllLayers;
        return caster;
    }

    // A car 4 m long and 2 m wide on the lane at z, at speed m/s.
    Bot MakeBot(const std::string& name, int32_t lane, float z, float speed, float drag = 0.0f) {
        Bot bot;
        {
            // The inner block closes the scope once the fields are filled in, before the driver is
            // given its path and placed.
            Engine::Application::BuildScope scope;
            auto* go = GameObject::Create(name);
            go->transform()->SetPosition({Lane(lane).offsetFromCenter, 0.75f, z});
            bot.body = go->AddComponent<Engine::Rigidbody>();
            bot.body->SetUseGravity(false);
            bot.body->SetDrag(drag);
            bot.box = go->AddComponent<Engine::BoxCollider>();
            bot.box->SetSize({2, 1.5f, 4});
            bot.head = go->AddComponent<BotLamp>();
            bot.tail = go->AddComponent<BotLamp>();
            bot.renderer = go->AddComponent<BotLamp>();
            bot.lod = go->AddComponent<BotLamp>();
            bot.car = go->AddComponent<TrafficVehicle>();
            bot.car->m_rigidbody = bot.body;
            bot.car->m_extents = {1, 0.75f, 2};
            bot.car->m_lights = {VehicleLight{VehicleLightType::FrontClose, bot.head},
                                 VehicleLight{VehicleLightType::BackTail, bot.tail}};
            bot.driver = go->AddComponent<BotController>();
            bot.driver->m_vehicle = bot.car;
            // The car's front is at z = 2, so the ray starts 5 cm ahead of it and outside the
            // car's own collider.
            bot.driver->m_forwardCaster = AddCaster(go, "forward", {0, 0, 2.05f}, 20.0f);
            // The side casters start half a metre behind the rear bumper at z = -2. The length of
            // 1 is only a starting value, as TryChangeLane sets its own.
            bot.left = AddCaster(go, "left", {0, 0, -2.5f}, 1.0f);
            bot.right = AddCaster(go, "right", {0, 0, -2.5f}, 1.0f);
            bot.driver->m_leftSideCaster = bot.left;
            bot.driver->m_rightSideCaster = bot.right;
            bot.driver->m_colliders = {bot.box};
            bot.driver->m_renderers = {bot.renderer};
            bot.driver->m_lodGroups = {bot.lod};
        }
        bot.driver->SetPath(&path, &layout);
        const Vector3 position = bot.car->transform()->Position();
        const bool reversed = Lane(lane).reversed;
        // The path begins at z = -500, so a car at z stands z + 500 along it: z = 0 is distance
        // 500.
        bot.driver->InitializeOnPath(Lane(lane), z + 500.0f, position,
                                     reversed ? Quaternion::Euler(0, 180, 0) : Quaternion::Identity(), reversed);
        // Set after the placement, so the car has the requested speed whatever the placement did
        // to it.
        bot.car->SetSpeed(speed);
        return bot;
    }

    // Puts the player on lane 1 at x = 0. The box reaches 1 m to either side of z, so a player at
    // 8 is met at 7.
    Player* MakePlayer(float z, const Vector3& moving) {
        Engine::Application::BuildScope scope;
        auto* go = GameObject::Create("player");
        go->transform()->SetPosition({0, 0.75f, z});
        go->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        go->AddComponent<Engine::BoxCollider>()->SetSize({1, 1.5f, 2});
        auto* player = go->AddComponent<Player>();
        player->moving = moving;
        return player;
    }

    // A collider without a body on the lane at z.
    void MakeWall(int32_t lane, float z) {
        auto* go = GameObject::Create("wall");
        go->transform()->SetPosition({Lane(lane).offsetFromCenter, 0.75f, z});
        go->AddComponent<Engine::BoxCollider>()->SetSize({2, 1.5f, 1});
    }

    // The boot objects with a new progress document.
    void Boot() {
        // SetUp does not call this, so only the tests that depend on the stored light setting have
        // a game context.
        Engine::Application::BuildScope scope;
        auto* systems = GameObject::Create("Systems");
        auto* context = systems->AddComponent<GameContext>();
        auto* service = systems->AddComponent<PlayerProgressService>();
        context->m_playerProgressService = service;
    }

    // One driver step without stepping the engine. The cast has to come first, because Simulate
    // works from what the cast found.
    static void Drive(const Bot& bot, float deltaTime = 1.0f / 60.0f) {
        bot.driver->ForwardCast();
        bot.driver->Simulate(deltaTime);
    }

    RoadLayout layout;
    Engine::VertexPath path{{{0, 0.75f, -500}, {0, 0.75f, 0}, {0, 0.75f, 500}}, false};  // at the cars' height
};

TEST_F(BotSceneTest, SpeedCompensationGrowsWithTheBodysDrag) {
    const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {0.2f, 1.4665f}, {10.0f, 2.0f}};
    // The drag is passed to MakeBot, so it is already on the body when the driver is set up.
    for (const auto& [drag, multiplier] : cases)
        EXPECT_NEAR(MakeBot("bot", 1, 0, 0, drag).driver->scaledSpeedMultiplier(), multiplier, 1e-4f) << drag;
}

TEST_F(BotSceneTest, GasAndBrakeAreSmoothedTowardTheirTargets) {
    Bot bot = MakeBot("bot", 1, 0, 0);
    Drive(bot);
    // A free road at rest asks for gas 1, and the first step covers 1/12 of the way from 0.
    EXPECT_NEAR(bot.driver->currentGas(), 1.0f / 12.0f, 1e-6f);
    Drive(bot);
    // The second step covers 1/12 of what is left: (1 - 1/12) / 12 = 11/144, which makes 23/144 or
    // about 0.16 in total.
    EXPECT_NEAR(bot.driver->currentGas(), 1.0f / 12.0f + 11.0f / 144.0f, 1e-6f);
    EXPECT_FLOAT_EQ(bot.car->gas(), bot.driver->currentGas());
    EXPECT_EQ(bot.driver->currentBrake(), 0.0f);

    MakeBot("stopped", 1, 6.0f, 0.0f);  // 2 m ahead of the bumper: inside the safe distance
    bot.car->SetSpeed(10.0f);
    // A step of one second is longer than the change time, so the smoothing share is 1 and both
    // pedals reach their targets at once.
    Drive(bot, 1.0f);
    EXPECT_EQ(bot.driver->currentGas(), 0.0f);
    EXPECT_EQ(bot.driver->currentBrake(), 1.0f);
    EXPECT_EQ(bot.car->brake(), 1.0f);
}

TEST_F(BotSceneTest, AZeroChangeTimeOrALaneSpeedOfZeroNeverFeedsNaN) {
    Bot bot = MakeBot("bot", 1, 0, 0);
    // Change times and a step of 0 together would give 0 / 0 in the smoothing, and the lane speed
    // of 0 is a second possible division by zero. The expected result is a full brake at once.
    bot.driver->m_gasChangeTime = 0.0f;
    bot.driver->m_brakeChangeTime = 0.0f;
    bot.driver->m_expectedSpeed = 0.0f;
    Drive(bot, 0.0f);
    for (float value : {bot.car->gas(), bot.car->brake()}) EXPECT_FALSE(std::isnan(value));
    EXPECT_EQ(bot.car->brake(), 1.0f);
    EXPECT_FALSE(bot.driver->needToChangeLanes());
}

TEST_F(BotSceneTest, StuckBehindASlowerBotAsksForALaneChange) {
    struct Case {
        const char* name;
        float aheadSpeed;
        bool aheadChanging;
        bool asks;
    };
    // The bot ahead stands at z = 10 with its rear at 8, well within the 20 m forward cast, so the
    // rows differ only in its speed and in whether it is changing lanes.
    const Case cases[] = {
        {"slower bot", 5.0f, false, true},
        {"bot faster than the cruise speed", 20.0f, false, false},
        {"slower bot changing lanes itself", 5.0f, true, false},
    };
    for (const Case& c : cases) {
        Bot bot = MakeBot("bot", 1, 0, 10);
        Bot ahead = MakeBot("ahead", 1, 10, c.aheadSpeed);
        // No frame runs after this, so the car is still in front of the caster, and it is its lane
        // change that stops the request.
        if (c.aheadChanging) ahead.car->ChangeLine(Lane(2));
        Drive(bot);
        EXPECT_EQ(bot.driver->needToChangeLanes(), c.asks) << c.name;
        // Destroyed immediately, because the next cast comes in the same frame and must find the
        // road free.
        Engine::Object::DestroyImmediate(ahead.car->gameObject());
        Drive(bot);
        EXPECT_FALSE(bot.driver->needToChangeLanes()) << c.name << ": free road";
        Engine::Object::DestroyImmediate(bot.car->gameObject());
    }
}

TEST_F(BotSceneTest, AFollowerSettlesBehindASlowerCarWithoutTouchingIt) {
    Bot leader = MakeBot("leader", 1, 25, 10);
    Bot follower = MakeBot("follower", 1, 0, 20);
    // With no chance of a lane change the follower has to solve this by braking.
    follower.driver->SetChangeLaneChance(0.0f);
    auto* stepper = GameObject::Create("stepper")->AddComponent<BotStepper>();
    // The leader has no driver here, so nothing adjusts its gas or brake to the road.
    stepper->drivers = {follower.driver};
    stepper->cars = {leader.car, follower.car};
    float closest = 1e9f;
    // Twenty seconds at 60 frames per second, long enough for the follower to close up and settle.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Runner().RunFrames(1);
        // Centre distance less two half lengths of 2 m, so the bumpers start 25 - 4 = 21 m apart.
        const float gap = leader.car->transform()->Position().z - follower.car->transform()->Position().z - 4.0f;
        closest = std::min(closest, gap);
    }
    EXPECT_GT(closest, 0.5f);
    EXPECT_NEAR(follower.car->speed(), leader.car->speed(), 0.5f);
}

TEST_F(BotSceneTest, SlowerThingsThatAreNotBotsDoNotAskForALaneChange) {
    Bot bot = MakeBot("bot", 1, 0, 10);
    MakeWall(1, 12.0f);
    // The player's box starts at z = 7 and the wall at 11.5, so the player is the nearest hit. It
    // is slower than the bot's 10 m/s and would bring a request if it were a bot.
    MakePlayer(8.0f, {0, 0, 1});
    Drive(bot);
    EXPECT_FALSE(bot.driver->needToChangeLanes());
    EXPECT_GT(bot.driver->currentBrake(), 0.0f);  // still follows the nearest hit
}

TEST_F(BotSceneTest, AfterALaneChangeTheBotWaitsOutTheCooldown) {
    Bot bot = MakeBot("bot", 1, 0, 10);
    Bot ahead = MakeBot("ahead", 1, 10, 5);
    // Kinematic bodies are not pushed by the physics run below, so the slower bot is still in
    // front of the caster for the last check.
    bot.body->SetIsKinematic(true);
    ahead.body->SetIsKinematic(true);
    Drive(bot);
    ASSERT_TRUE(bot.driver->needToChangeLanes());  // a fresh bot may ask at once
    bot.driver->ChangeLane();
    EXPECT_EQ(bot.car->currentLane().index, 2);
    EXPECT_FALSE(bot.driver->needToChangeLanes());
    // The cooldown is counted from this moment in game time.
    EXPECT_DOUBLE_EQ(bot.driver->lastChangeLineTimestamp(), Engine::Time::TimeAsDouble());

    Runner().RunSeconds(5.0);  // the glide has ended, the cooldown has not
    ASSERT_FALSE(bot.car->isChangingLines());
    Drive(bot);
    EXPECT_FALSE(bot.driver->needToChangeLanes());
    // 5 s after the lane change is still too soon to ask again; 5 + 5.5 = 10.5 s is late enough.
    Runner().RunSeconds(5.5);
    Drive(bot);
    EXPECT_TRUE(bot.driver->needToChangeLanes());
}

TEST_F(BotSceneTest, TheSideCastRefusesALaneWithABotNotClearlyFaster) {
    struct Case {
        const char* name;
        float otherSpeed;
        float otherZ;
        bool granted;
    };
    // At 10 m/s the side cast covers z from -2.5 to 12. A car at 10 has its rear at 8 and is met,
    // while one at 20 has its rear at 18 and is not. A car that is met must be clearly faster, for
    // 11 passes and 10.3 does not, and its centre must be far enough ahead: 2 m passes and 1 m
    // does not.
    const Case cases[] = {
        {"clearly faster, ahead", 11.0f, 10.0f, true},
        {"three per cent faster", 10.3f, 10.0f, false},
        {"slower", 9.0f, 10.0f, false},
        {"faster but alongside", 20.0f, 1.0f, false},
        {"faster, half a length ahead", 20.0f, 2.0f, true},
        {"slower but beyond the cast", 5.0f, 20.0f, true},
    };
    for (const Case& c : cases) {
        Bot bot = MakeBot("bot", 1, 0, 10);
        Bot other = MakeBot("other", 2, c.otherZ, c.otherSpeed);
        EXPECT_EQ(bot.driver->TryChangeLane(bot.right, Lane(2)), c.granted) << c.name;
        // The returned answer and the lane must agree: a refused change leaves the bot on lane 1.
        EXPECT_EQ(bot.car->currentLane().index, c.granted ? 2 : 1) << c.name;
        Engine::Object::DestroyImmediate(other.car->gameObject());
        Engine::Object::DestroyImmediate(bot.car->gameObject());
    }
}

TEST_F(BotSceneTest, OnlyBotsBlockALaneChange) {
    Bot bot = MakeBot("bot", 1, 0, 10);
    // MakePlayer puts the player on lane 1, so it is moved over to lane 2. Player and wall both
    // lie inside the 14.5 m side cast and are slower than the bot, so they would block the change
    // if they counted.
    MakePlayer(5.0f, {0, 0, 2})->transform()->SetPosition({3.5f, 0.75f, 5.0f});
    MakeWall(2, 8.0f);
    EXPECT_TRUE(bot.driver->TryChangeLane(bot.right, Lane(2)));
    EXPECT_EQ(bot.car->currentLane().index, 2);
}

TEST_F(BotSceneTest, TheSideCastLooksIntoTheTargetLaneFromBehindTheCar) {
    Bot bot = MakeBot("bot", 2, 0, 10);
    bot.driver->TryChangeLane(bot.left, Lane(1));
    // The origin is in the car's own space. From lane 2 at x = 3.5 to lane 1 at x = 0 is 3.5 m to
    // the left, starting 2.5 m behind the centre.
    EXPECT_EQ(bot.left->castOrigin(), Vector3(-3.5f, 0, -2.5f));
    // Half the car's length, plus the metres covered in one second, plus the 2.5 m by which the
    // cast starts behind the centre: 14.5 m.
    EXPECT_FLOAT_EQ(bot.left->castDistance(), 2.0f + 10.0f + 2.5f);

    Bot reversed = MakeBot("reversed", 0, 30, 10);
    // Lane 1 lies 3.5 m towards +X from lane 0, but the car is turned by 180 degrees, so in its
    // own space the offset is again -3.5.
    reversed.driver->TryChangeLane(reversed.right, Lane(1));
    EXPECT_EQ(reversed.right->castOrigin(), Vector3(-3.5f, 0, -2.5f));  // the car faces the other way
}

TEST_F(BotSceneTest, ChangeLaneTakesASameWayNeighbourAtThirtyKmhOrMore) {
    struct Case {
        const char* name;
        int32_t lane;
        float speed;
        bool enabled;
        int32_t endsOn;
        bool tried;  // the cooldown restarts
    };
    // 30 km/h is 8.3333 m/s, so 8.3 is too slow and 8.333334 is enough. In the last row no lane
    // can be taken, yet the attempt still restarts the cooldown.
    const Case cases[] = {
        {"below 30 km/h", 2, 8.3f, true, 2, false},
        {"switched off", 2, 20.0f, false, 2, false},
        {"the oncoming lane is no neighbour", 1, 8.333334f, true, 2, true},
        {"last lane has only the left", 3, 20.0f, true, 2, true},
        {"oncoming lane without same-way neighbours", 0, 20.0f, true, 0, true},
    };
    for (const Case& c : cases) {
        // The result must be the same for every seed, since these rows leave at most one lane to
        // go to.
        for (int32_t seed = 0; seed < 6; ++seed) {  // both preferred sides
            Engine::Random::Global().InitState(seed);
            Bot bot = MakeBot("bot", c.lane, 0, c.speed);
            bot.driver->SetEnabled(c.enabled);
            const double before = bot.driver->lastChangeLineTimestamp();
            bot.driver->ChangeLane();
            EXPECT_EQ(bot.car->currentLane().index, c.endsOn) << c.name << " seed " << seed;
            // The timestamp moves only when a change was attempted, which tells a bot that did not
            // try from one that found no lane.
            EXPECT_EQ(bot.driver->lastChangeLineTimestamp() != before, c.tried) << c.name << " seed " << seed;
            Engine::Object::DestroyImmediate(bot.car->gameObject());
        }
    }
}

TEST_F(BotSceneTest, ChangeLanePrefersEitherSideAtRandom) {
    std::vector<int32_t> ends;
    // From lane 2 both neighbours run the same way and are empty, so only the random preference
    // decides. Fixed seeds make the outcome repeatable, and both 1 and 3 must turn up among the
    // twelve.
    for (int32_t seed = 0; seed < 12; ++seed) {
        Engine::Random::Global().InitState(seed);
        Bot bot = MakeBot("bot", 2, 0, 20);
        bot.driver->ChangeLane();
        ends.push_back(bot.car->currentLane().index);
        Engine::Object::DestroyImmediate(bot.car->gameObject());
    }
    EXPECT_NE(std::find(ends.begin(), ends.end(), 1), ends.end());
    EXPECT_NE(std::find(ends.begin(), ends.end(), 3), ends.end());
}

TEST_F(BotSceneTest, TheGrantedTurnChangesLanesOnlyWhenAskedAndLucky) {
    struct Case {
        bool asked;
        float chance;
        bool changes;
    };
    for (const Case& c : {Case{true, 1.0f, true}, Case{true, 0.0f, false}, Case{false, 1.0f, false}}) {
        Bot bot = MakeBot("bot", 1, 0, 10);
        // At z = 10 the slower bot is within the forward cast and causes the request. At 40 its
        // rear is at 38, past the end of the cast at 22.05, so nothing is asked for.
        Bot ahead = MakeBot("ahead", 1, c.asked ? 10.0f : 40.0f, 5);
        bot.driver->SetChangeLaneChance(c.chance);
        Drive(bot);
        ASSERT_EQ(bot.driver->needToChangeLanes(), c.asked);
        // This form first looks at the request and the chance. A chance of 1 changes lanes
        // whenever asked, and 0 does not even then.
        bot.driver->TryChangeLane();
        EXPECT_EQ(bot.car->currentLane().index != 1, c.changes) << c.asked << " " << c.chance;
        Engine::Object::DestroyImmediate(ahead.car->gameObject());
        Engine::Object::DestroyImmediate(bot.car->gameObject());
    }
}

TEST_F(BotSceneTest, HeadlightsFlashOnlyAtAnOncomingPlayer) {
    struct Case {
        const char* name;
        Vector3 playerVelocity;
        bool flashes;
    };
    const Case cases[] = {
        {"oncoming", {0, 0, -10}, true},
        {"same way", {0, 0, 10}, false},
        {"crossing", {10, 0, 0}, false},
    };
    for (const Case& c : cases) {
        Bot bot = MakeBot("bot", 1, 0, 10);
        // The engine is not stepped here, so the body is given by hand a velocity that matches the
        // car's speed.
        bot.body->SetVelocity({0, 0, 10});
        Player* player = MakePlayer(10.0f, c.playerVelocity);
        Drive(bot);
        EXPECT_EQ(bot.car->isBlinking(), c.flashes) << c.name;
        Engine::Object::DestroyImmediate(player->gameObject());
        Engine::Object::DestroyImmediate(bot.car->gameObject());
    }

    Bot bot = MakeBot("bot", 1, 0, 10);
    bot.body->SetVelocity({0, 0, 10});
    // Comes towards the bot just as the player in the first row does, so only its being a bot can
    // keep the headlights from flashing.
    Bot oncoming = MakeBot("oncoming bot", 1, 10, 10);
    oncoming.body->SetVelocity({0, 0, -10});
    Drive(bot);
    EXPECT_FALSE(bot.car->isBlinking()) << "a bot";
}

TEST_F(BotSceneTest, ARunningFlashIsNotRestarted) {
    Bot bot = MakeBot("bot", 1, 0, 10);
    bot.body->SetVelocity({0, 0, 10});
    MakePlayer(20.0f, {0, 0, -10});
    Drive(bot);
    ASSERT_TRUE(bot.car->isBlinking());
    Runner().RunSeconds(0.6);  // half of three flashes of 2 x 0.2 s
    Drive(bot);
    // Now 1.3 s have passed since the flash began, just over its full 1.2 s. Had the second Drive
    // restarted it at 0.6 s, it would run until 1.8 s and still be blinking here.
    Runner().RunSeconds(0.7);
    EXPECT_FALSE(bot.car->isBlinking());
}

TEST_F(BotSceneTest, ARandomCruiseSpeedStartsNoFasterThanThePlayerOrTheCarAhead) {
    struct Case {
        const char* name;
        float playerSpeed;
        float aheadSpeed;  // < 0: nothing ahead
        bool wallAhead;
        float min, max;  // m/s the bot starts at
    };
    // The bot starts at the lowest of its drawn speed, the player's speed and that of a car ahead.
    // A player at 30 m/s is faster than the top of the range, about 27.8, and sets no limit.
    // Neither does a negative player speed, which means that none is known. A wall is no car and
    // does not slow the start.
    const Case cases[] = {
        {"behind a slower player", 20.0f, -1, false, 20.0f, 20.0f},
        {"behind a faster player", 30.0f, -1, false, 80 / 3.6f, 100 / 3.6f},
        {"player standing", 0.0f, -1, false, 0.0f, 0.0f},
        {"no player speed", -1.0f, -1, false, 80 / 3.6f, 100 / 3.6f},
        {"slower car ahead", 20.0f, 15.0f, false, 15.0f, 15.0f},
        {"faster car ahead", 20.0f, 25.0f, false, 20.0f, 20.0f},
        {"a wall ahead", 20.0f, -1, true, 20.0f, 20.0f},
    };
    for (const Case& c : cases) {
        Bot bot = MakeBot("bot", 2, 0, 0);
        Bot ahead;
        if (c.aheadSpeed >= 0) ahead = MakeBot("ahead", 2, 10, c.aheadSpeed);
        if (c.wallAhead) MakeWall(2, 8.0f);
        bot.driver->InitializeRandomSpeed(c.playerSpeed);
        // The cruise speed is in km/h and stays within the lane's range even when the bot starts
        // more slowly.
        EXPECT_GE(bot.driver->expectedSpeed(), 80.0f) << c.name;
        EXPECT_LE(bot.driver->expectedSpeed(), 100.0f) << c.name;
        EXPECT_GE(bot.car->speed(), c.min - 1e-5f) << c.name;
        EXPECT_LE(bot.car->speed(), c.max + 1e-5f) << c.name;
        if (ahead.car) Engine::Object::DestroyImmediate(ahead.car->gameObject());
        Engine::Object::DestroyImmediate(bot.car->gameObject());
    }
}

TEST_F(BotSceneTest, ForwardCastReachesAtLeastTheSpeedInMetres) {
    Bot bot = MakeBot("bot", 1, 0, 8);
    bot.driver->ForwardCast();
    // The 20 m given by MakeBot is the least distance: at 8 m/s it stays 20, and at 35 m/s the
    // cast grows to 35.
    EXPECT_EQ(bot.driver->forwardCaster()->castDistance(), 20.0f);
    bot.car->SetSpeed(35.0f);
    bot.driver->ForwardCast();
    EXPECT_EQ(bot.driver->forwardCaster()->castDistance(), 35.0f);
}

TEST_F(BotSceneTest, SetStateSwitchesTheWholeBot) {
    struct Case {
        bool state;
        int32_t reduceLights;
        bool debugNoColliders;
        bool lights;
        bool collider;
    };
    // Reduced lights switch off only the lamps of an active bot, and the debug flag only its
    // collider. Switching the bot off overrides both and turns everything off.
    const Case cases[] = {
        {true, 0, false, true, true},
        {true, 1, false, false, true},
        {true, 0, true, true, false},
        {false, 0, false, false, false},
    };
    Boot();
    auto* settings = &GameContext::Progress()->GraphicSettings;
    for (const Case& c : cases) {
        settings->SetSetting(SettingEnum::ReduceTrafficLights, c.reduceLights);
        Bot bot = MakeBot("bot", 1, 0, 10);
        // Gives the body some motion, so the zero velocity expected after switching off is a real
        // change.
        bot.body->SetVelocity({0, 0, 10});
        bot.driver->m_debugDisableCollider = c.debugNoColliders;
        std::vector<std::pair<BotController*, bool>> raised;
        // The listener writes into this row's list, which outlives the bot because the bot is
        // destroyed at the end of the row.
        bot.driver->OnSetState += [&raised](BotController* driver, bool state) { raised.emplace_back(driver, state); };
        // Starts from the opposite state, so the checked call has something to switch. The event
        // this raises is then cleared from the list.
        bot.driver->SetState(!c.state);
        raised.clear();
        bot.driver->SetState(c.state);
        const std::string row = std::to_string(c.state) + std::to_string(c.reduceLights) + std::to_string(c.debugNoColliders);
        EXPECT_EQ(bot.renderer->Enabled(), c.state) << row;
        EXPECT_EQ(bot.lod->Enabled(), c.state) << row;
        EXPECT_EQ(bot.box->Enabled(), c.collider) << row;
        EXPECT_EQ(bot.car->Enabled(), c.state) << row;
        EXPECT_EQ(bot.head->Enabled(), c.lights) << row;
        EXPECT_EQ(bot.tail->Enabled(), c.lights) << row;
        if (!c.state) {
            // A bot that is switched off must not drift on, so its body is both stopped and put to
            // sleep.
            EXPECT_EQ(bot.body->Velocity(), Vector3::Zero()) << row;
            EXPECT_TRUE(bot.body->IsSleeping()) << row;
        }
        // Comparing the whole list also catches an event raised twice.
        EXPECT_EQ(raised, (std::vector<std::pair<BotController*, bool>>{{bot.driver, c.state}})) << row;
        Engine::Object::DestroyImmediate(bot.car->gameObject());
    }
}

TEST_F(BotSceneTest, PlacementFollowsTheReducedTrafficLightsSetting) {
    Boot();
    Bot bot = MakeBot("bot", 1, 0, 0);
    EXPECT_TRUE(bot.head->Enabled());
    EXPECT_TRUE(bot.tail->Enabled());
    auto& settings = GameContext::Progress()->GraphicSettings;
    settings.SetSetting(SettingEnum::ReduceTrafficLights, 1);
    // The changed setting is checked after a new placement, which has to read it again. The
    // position matches the distance: z = -100 is 400 m along the path.
    bot.driver->InitializeOnPath(Lane(1), 400, {0, 0.75f, -100}, Quaternion::Identity(), false);
    EXPECT_FALSE(bot.head->Enabled());
    EXPECT_FALSE(bot.tail->Enabled());
    EXPECT_EQ(bot.car->pathDistance(), 400.0f);
    settings.SetSetting(SettingEnum::ReduceTrafficLights, 0);
    bot.driver->InitializeOnPath(Lane(1), 500, {0, 0.75f, 0}, Quaternion::Identity(), false);
    EXPECT_TRUE(bot.head->Enabled());
    EXPECT_TRUE(bot.tail->Enabled());
}

TEST_F(BotSceneTest, DebugDisableColliderOverridesTheState) {
    Bot bot = MakeBot("bot", 1, 0, 0);
    bot.driver->DebugDisableCollider(true);
    EXPECT_FALSE(bot.box->Enabled());
    // Switching the bot on would normally enable the collider, but the debug flag outranks it.
    bot.driver->SetState(true);
    EXPECT_FALSE(bot.box->Enabled());
    // Clearing the flag brings the collider back without another SetState, as the bot is still on.
    bot.driver->DebugDisableCollider(false);
    EXPECT_TRUE(bot.box->Enabled());
}

TEST_F(BotSceneTest, RoadOffsetIsSignedByTheSideOfThePath) {
    struct Case {
        Vector3 position;
        float offset;
    };
    // The path runs along x = 0 at height 0.75. The size of the offset is the full distance
    // including height, so 3 m aside and 4 m up gives 5, and its sign comes from the side the car
    // is on.
    const Case cases[] = {
        {{3.5f, 0.75f, 20}, 3.5f},
        {{-2.0f, 0.75f, -40}, -2.0f},
        {{3.0f, 4.75f, 0}, 5.0f},
        {{0, 0.75f, 7}, 0.0f},
    };
    Bot bot = MakeBot("bot", 1, 0, 0);
    for (const Case& c : cases) {
        bot.car->transform()->SetPosition(c.position);
        EXPECT_NEAR(bot.driver->GetCalculateRoadOffset(), c.offset, 1e-4f) << c.position.x;
        EXPECT_NEAR(bot.driver->GetClothestDistanceToPath(), std::abs(c.offset), 1e-4f) << c.position.x;
    }
    // Facing -Z, the right-hand side is towards -X, so x = 1 is on the left and x = -1 on the
    // right. The side depends on the direction of the path point, not on the world axis.
    Engine::PathPoint backward;
    backward.position = {0, 0.75f, 0};
    backward.direction = {0, 0, -1};
    bot.car->transform()->SetPosition({1, 0.75f, 0});
    EXPECT_FALSE(BotController::IsTransformOnRightSide(backward, bot.car->transform()));
    bot.car->transform()->SetPosition({-1, 0.75f, 0});
    EXPECT_TRUE(BotController::IsTransformOnRightSide(backward, bot.car->transform()));
}

}  // namespace
