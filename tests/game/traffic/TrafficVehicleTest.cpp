/*
 * Drives a TrafficVehicle along a closed path and checks its placement, speed, steering, lane
 * changes, lights and engine sound. The fixture builds one car with stub lights, and Place puts it
 * on a lane. A test then either calls UpdatePhysics itself for a single exact step or adds a
 * Stepper and lets the runner advance time. Lane glides, signals and flashes progress with the
 * runner's frames alone, so their expected values are counted in frames of 0.125 s. The car keeps
 * its state between rows of a table, so rows that need a fresh start reset velocity, settings or
 * recorded events themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/VertexPath.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/levels/TimeScaleController.h"
#include "game/traffic/TrafficVehicle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "game/vehicles/Wheel.h"
#include "support/VectorAsserts.h"

using namespace Engine;
using Game::Scripts::Common::GameContext;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;
using Game::Scripts::Levels::TimeScaleController;
using Game::Scripts::Settings::SettingEnum;
using Game::Scripts::Traffic::RoadLane;
using Game::Scripts::Traffic::SidewaysPosition;
using Game::Scripts::Traffic::TrafficVehicle;
using Game::Scripts::Vehicles::IVehicle;
using Game::Scripts::Vehicles::VehicleConfigBase;
using Game::Scripts::Vehicles::VehicleLight;
using Game::Scripts::Vehicles::VehicleLightType;
using Game::Scripts::Vehicles::Wheel;

namespace {

// Adds nothing to Behaviour: the enabled flag is all the tests need, because the car shows a light
// by enabling its component and On reads that flag back.
class LightStub : public Behaviour {};

// Steps its car every physics step as the traffic controller does.
class Stepper : public Behaviour {
public:
    // Must be set before the first physics step, since FixedUpdate dereferences it without a
    // check. Step assigns it while its build scope is still open.
    TrafficVehicle* car = nullptr;
    void FixedUpdate() override {
        // The path is sampled first so that the step steers by the point that belongs to the car's
        // current position. The heading test makes the same two calls in the same order by hand.
        car->SamplePath();
        car->UpdatePhysics(Time::FixedDeltaTime());
    }
};

// A closed rectangle of length 1000 around x 0..100, z -200..200, sampled every 10 m so its long sides are
// straight; distance 0 is the origin, heading +Z.
std::vector<Vector3> Rectangle() {
    // Each loop stops short of its end corner and the next one starts there, so no corner appears
    // twice. The last loop stops at z -10 because the closed path joins back to the origin by
    // itself. The sides add up to 200 + 100 + 400 + 100 + 200 = 1000 m.
    std::vector<Vector3> points;
    for (float z = 0.0f; z < 200.0f; z += 10.0f) points.push_back({0.0f, 0.0f, z});
    for (float x = 0.0f; x < 100.0f; x += 10.0f) points.push_back({x, 0.0f, 200.0f});
    for (float z = 200.0f; z > -200.0f; z -= 10.0f) points.push_back({100.0f, 0.0f, z});
    for (float x = 100.0f; x > 0.0f; x -= 10.0f) points.push_back({x, 0.0f, -200.0f});
    for (float z = -200.0f; z < 0.0f; z += 10.0f) points.push_back({0.0f, 0.0f, z});
    return points;
}

// The tests vary only index, offset and direction. Of the fixed values, the 40 matters below: it
// is the driving power of a car that has no config.
RoadLane Lane(int32_t index, float offset, bool reversed = false) {
    return RoadLane{index, offset, 3.5f, {40.0f, 90.0f}, reversed};
}

// A floating car with one light of each kind it uses, on the rectangle, frames of 0.125 s; the audio device on
// its loopback output.
class TrafficVehicleTest : public TestSupport::AudioTest {
protected:
    // The base SetUp comes first because the runner and the objects created here depend on it.
    // TearDown mirrors the order: it calls Tweens::Init again with both flags flipped, then runs
    // the base teardown.
    void SetUp() override {
        AudioTest::SetUp();
        Tweens::Init(true, false, TweenLogLevel::Default);
        Runner().SetFrameTime(0.125f);
        path = std::make_unique<VertexPath>(Rectangle(), true);
        // The scope stays open to the end of SetUp, so the body, lights, path and event handlers
        // are all wired before it closes.
        Application::BuildScope scope;
        auto* go = GameObject::Create("Car");
        body = go->AddComponent<Rigidbody>();
        // Without gravity the car's height changes only through its own path correction, which the
        // curve test measures.
        body->SetUseGravity(false);
        go->AddComponent<BoxCollider>();
        car = go->AddComponent<TrafficVehicle>();
        car->m_rigidbody = body;
        const std::vector<std::pair<std::string, VehicleLightType>> kinds = {
            {"Left", VehicleLightType::LeftTurn},      {"Right", VehicleLightType::RightTurn},
            {"Brake", VehicleLightType::Brake},        {"FrontClose", VehicleLightType::FrontClose},
            {"BackTail", VehicleLightType::BackTail},
        };
        // The same stub goes into the car's list and into the map, so a test can look up by name
        // exactly what the car switches.
        for (const auto& [name, type] : kinds) {
            auto* light = GameObject::Create(name)->AddComponent<LightStub>();
            lights[name] = light;
            car->m_lights.push_back(VehicleLight{type, light});
        }
        car->SetPath(path.get());
        // Both handlers append rather than set a flag, so a test can tell one event from several
        // and check which vehicle was passed.
        car->OnInitialyzeOnPath += [this](IVehicle* v) { placed.push_back(v); };
        car->OnCompletePath += [this](IVehicle* v) { completed.push_back(v); };
    }
    void TearDown() override {
        Tweens::Init(false, true, TweenLogLevel::Default);
        AudioTest::TearDown();
    }

    // On the lane at that distance, facing the way it drives, moving at speed.
    void Place(const RoadLane& lane, float distance, bool reversed, float speed = 0.0f) {
        // The side offset is taken from the path's own direction, even for a reversed car, so the
        // sign of a lane offset means the same side of the road for both directions. Only the
        // heading is flipped.
        const PathPoint point = path->GetPathPointAtDistance(distance);
        const Vector3 heading = reversed ? -point.direction : point.direction;
        car->InitializeOnPath(lane, distance, SidewaysPosition(point, lane.offsetFromCenter),
                              Quaternion::LookRotation(heading), reversed);
        // Speed comes after placement because SetSpeed pushes a standing car along its heading. A
        // car that is already moving keeps its old direction, so tests that place it repeatedly at
        // speed zero the body's velocity first. A speed of 0 skips the call and does not stop a
        // moving car.
        if (speed > 0.0f) car->SetSpeed(speed);
    }
    // Call it once per test: every call adds another Stepper, and two of them would advance the
    // car twice per physics step.
    void Step() {
        Application::BuildScope scope;
        GameObject::Create("Stepper")->AddComponent<Stepper>()->car = car;
    }
    // Needed only by tests that read player settings. The inner block closes the build scope
    // before the progress is fetched. A failing ASSERT_NE returns from this helper alone, not from
    // the calling test.
    void Boot(float fxVolume, bool reduceTrafficLights) {
        {
            Application::BuildScope scope;
            auto* systems = GameObject::Create("Systems");
            auto* context = systems->AddComponent<GameContext>();
            context->m_playerProgressService = systems->AddComponent<PlayerProgressService>();
        }
        auto* progress = GameContext::Progress();
        ASSERT_NE(progress, nullptr);
        progress->AudioSettings.VolumeFX.SetValue(fxVolume);
        progress->GraphicSettings.SetSetting(SettingEnum::ReduceTrafficLights, reduceTrafficLights ? 1 : 0);
    }
    // Uses at() so that a misspelt light name throws instead of inserting a null pointer that
    // would then be dereferenced.
    bool On(const std::string& light) { return lights.at(light)->Enabled(); }

    // The car is given a raw pointer to this path, so the object must stay in place while the car
    // exists. A test that needs another shape assigns through the pointer instead of replacing it.
    std::unique_ptr<VertexPath> path;
    Rigidbody* body = nullptr;
    TrafficVehicle* car = nullptr;
    std::map<std::string, Behaviour*> lights;
    std::vector<IVehicle*> placed;
    std::vector<IVehicle*> completed;
};

TEST_F(TrafficVehicleTest, PlacementSetsLaneDirectionAndPose) {
    EXPECT_FALSE(car->Initialyzed());
    Place(Lane(1, -1.75f, true), 400.0f, true);
    EXPECT_TRUE(car->Initialyzed());
    // Stays true from placement until a lane change completes or the car is disabled; later tests
    // check both ways of clearing it.
    EXPECT_TRUE(car->InitialyzedOnPathNow());
    EXPECT_EQ(car->currentLane().index, 1);
    EXPECT_FLOAT_EQ(car->centerOffset(), -1.75f);
    EXPECT_FLOAT_EQ(car->pathDistance(), 400.0f);
    EXPECT_FLOAT_EQ(car->directionMultiplier(), -1.0f);
    // 400 m is on the far side heading -Z; against it the car faces +Z, with the lane 1.75 m to the path's left.
    TestSupport::ExpectNear(car->transform()->Position(), {101.75f, 0.0f, 100.0f});
    TestSupport::ExpectNear(car->transform()->Forward(), Vector3::Forward());
    EXPECT_EQ(placed, (std::vector<IVehicle*>{car}));
}

TEST_F(TrafficVehicleTest, PathDistanceWrapsRoundTheLoopBothWays) {
    struct Case {
        float start;
        bool reversed;
        float end;
    };
    // Each car covers 2 m in its one step: 999 + 2 wraps to 1, and 1 - 2 wraps to 999. The third
    // row lands exactly on the length of 1000 and must read 0, so the valid range excludes the
    // length itself. The last row is a reversed car with no wrap.
    const Case cases[] = {{999.0f, false, 1.0f}, {1.0f, true, 999.0f}, {998.0f, false, 0.0f}, {500.0f, true, 498.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // Without this the car would still carry the previous row's motion, and SetSpeed would
        // follow that instead of the new heading.
        body->SetVelocity(Vector3::Zero());
        Place(Lane(0, 0.0f, c.reversed), c.start, c.reversed, 2.0f);
        // A single step of one second makes the distance covered equal to the speed. With no pedal
        // pressed the speed must come out unchanged.
        car->UpdatePhysics(1.0f);
        EXPECT_NEAR(car->pathDistance(), c.end, 1e-3f);
        EXPECT_NEAR(car->speed(), 2.0f, 1e-4f);
    }
}

TEST_F(TrafficVehicleTest, AnUnplacedCarReportsNoSpeedAndStaysPut) {
    // The gas is pressed so that the car would pull away if physics ran for it; an unplaced car
    // must ignore the steps altogether.
    car->SetGas(1.0f);
    Step();
    Runner().RunFrames(10);
    EXPECT_EQ(car->speed(), 0.0f);
    TestSupport::ExpectNear(car->transform()->Position(), Vector3::Zero());
    TestSupport::ExpectNear(car->velocity(), Vector3::Zero());
}

TEST_F(TrafficVehicleTest, SetSpeedKeepsTheDirectionOfMotion) {
    struct Case {
        const char* name;
        Vector3 velocity;
        Vector3 expected;
    };
    // The car faces +X.
    const Case cases[] = {
        {"standing: forward", Vector3::Zero(), {10.0f, 0.0f, 0.0f}},
        {"moving: along the motion", {0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, -10.0f}},
        {"creeping below 1e-5: no direction", {1e-6f, 0.0f, 0.0f}, Vector3::Zero()},
    };
    // Transform and body are both turned, so the heading is the same whichever of the two is read.
    car->transform()->SetRotation(Quaternion::LookRotation(Vector3::Right()));
    body->SetRotation(Quaternion::LookRotation(Vector3::Right()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body->SetVelocity(c.velocity);
        car->SetSpeed(10.0f);
        TestSupport::ExpectNear(car->velocity(), c.expected, 1e-4f);
        // Holds in the creeping row too, where the body's velocity is zero: speed() reports the
        // value that was set, not the length of the velocity.
        EXPECT_FLOAT_EQ(car->speed(), 10.0f);
    }
}

TEST_F(TrafficVehicleTest, PedalsAreNeverNegativeAndBrakeLightsStartAtFivePercent) {
    struct Case {
        float brake;
        float stored;
        bool lights;
    };
    // The threshold is inclusive: 0.05 lights the lamps and 0.049 does not. The full-brake row
    // leaves them lit, so the negative row also proves that they go out again. NaN compares false
    // with everything, so it is listed to pin down that the clamp yields 0 for it.
    const Case cases[] = {{0.05f, 0.05f, true}, {0.049f, 0.049f, false}, {1.0f, 1.0f, true},
                          {-1.0f, 0.0f, false}, {NAN, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brake);
        car->SetBrake(c.brake);
        EXPECT_EQ(car->brake(), c.stored);
        EXPECT_EQ(On("Brake"), c.lights);
    }
    car->SetGas(-0.5f);
    EXPECT_EQ(car->gas(), 0.0f);
    car->SetGas(0.5f);
    EXPECT_EQ(car->gas(), 0.5f);
}

TEST_F(TrafficVehicleTest, DrivingPowerComesFromTheConfigOrTheLaneSpeed) {
    VehicleConfigBase config;
    struct Case {
        const char* name;
        VehicleConfigBase* config;
        float gas;
        float brake;
        float speed;  // after one step of 0.5 s from 10 m/s with mass 100
    };
    // The config's defaults: power 200, brake force 500; the lane's minimum speed 40.
    const Case cases[] = {
        {"config gas", &config, 1.0f, 0.0f, 11.0f},
        {"config brake", &config, 0.0f, 1.0f, 7.5f},
        {"config brake to a stop", &config, 0.0f, 5.0f, 0.0f},
        {"lane gas", nullptr, 1.0f, 0.0f, 10.2f},
        {"lane gas and brake", nullptr, 1.0f, 0.5f, 10.1f},
    };
    body->SetMass(100.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->m_config = c.config;
        body->SetVelocity(Vector3::Zero());
        Place(Lane(0, 0.0f), 100.0f, false, 10.0f);
        car->SetGas(c.gas);
        car->SetBrake(c.brake);
        car->UpdatePhysics(0.5f);
        EXPECT_NEAR(car->speed(), c.speed, 1e-4f);
        TestSupport::ExpectNear(car->velocity(), Vector3::Forward() * c.speed, 1e-3f);
    }
    car->m_config = nullptr;
    // With no config the brake force is 1, which fits the last row: the pedal works as a share of
    // the lane's driving power, not as a force on the mass.
    EXPECT_EQ(car->brakeForce(), 1.0f);
    car->m_config = &config;
    EXPECT_EQ(car->brakeForce(), 500.0f);
}

TEST_F(TrafficVehicleTest, HeadingTurnsTowardThePathAndASharpTurnCostsSpeed) {
    struct Case {
        float turnSpeed;
        float deltaTime;
        Vector3 heading;
        float velocity;
    };
    const float diagonal = std::sqrt(0.5f);
    // Placed facing +X on a stretch heading +Z at 10 m/s.
    const Case cases[] = {
        {1.0f, 0.5f, {diagonal, 0.0f, diagonal}, 10.0f * diagonal},  // half way round
        {5.0f, 0.5f, Vector3::Forward(), 0.0f},                       // clamped to all the way: a right angle
        {0.0f, 0.5f, Vector3::Right(), 10.0f},                        // no turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turnSpeed);
        car->m_turnSpeed = c.turnSpeed;
        body->SetVelocity(Vector3::Zero());
        const Quaternion sideways = Quaternion::LookRotation(Vector3::Right());
        // Placed directly, since Place would turn the car to face along the path and leave nothing
        // to steer.
        car->InitializeOnPath(Lane(0, 0.0f), 100.0f, {0.0f, 0.0f, 100.0f}, sideways, false);
        car->SetSpeed(10.0f);
        car->SamplePath();
        car->UpdatePhysics(c.deltaTime);
        TestSupport::ExpectNear(body->Rotation() * Vector3::Forward(), c.heading);
        TestSupport::ExpectNear(car->velocity(), c.heading * c.velocity);
        // The loss shows in the body's velocity only; speed() still reports the 10 m/s the car had
        // before the turn.
        EXPECT_NEAR(car->speed(), 10.0f, 1e-4f);
    }
}

TEST_F(TrafficVehicleTest, ADrivingCarGlidesOntoTheNewLaneLine) {
    // One frame per physics step, so the glide, which advances by frames, and the body, which
    // moves by steps, stay in pace.
    Runner().SetFrameTime(Time::FixedDeltaTime());
    Place(Lane(2, 1.75f), 20.0f, false, 10.0f);
    Step();
    car->ChangeLine(Lane(1, -1.75f));
    Runner().RunSeconds(1.0);
    // The glide starts only after a delay of 1 s, so at this point the car is still on the old
    // line.
    EXPECT_NEAR(body->Position().x, 1.75f, 0.02f);
    Runner().RunSeconds(2.0);
    EXPECT_FALSE(car->isChangingLines());
    EXPECT_LT(body->Position().x, 0.0f);
    // The correction pulls the car toward the line by the distance to it per second: it settles behind the glide.
    Runner().RunSeconds(5.0);
    // At x below 0 the car is less than 1.75 m from the line. Closing the gap at a rate equal to
    // its size leaves about e^-5, or 0.7 %, after 5 s, which is some 0.012 m. The 8 s driven at 10
    // m/s take z from 20 to 100, still on the first straight, where path distance equals z.
    EXPECT_NEAR(body->Position().x, -1.75f, 0.02f);
    EXPECT_NEAR(body->Position().z, 100.0f, 1.0f);
    EXPECT_NEAR(car->pathDistance(), body->Position().z, 0.05f);  // the tracked point keeps up with the car
}

TEST_F(TrafficVehicleTest, ANonPositiveGlideSpeedJumpsOnceTheDelayIsOver) {
    struct Case {
        float changeLineSpeed;
        float to;
    };
    // Dividing the distance by these speeds would give no usable duration. The third row also has
    // no distance to cover, since lane 1 lies at the same offset; the change must still finish and
    // report completion exactly once.
    const Case cases[] = {{0.0f, -1.75f}, {-2.0f, -1.75f}, {0.0f, 1.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changeLineSpeed);
        completed.clear();
        car->m_changeLineSpeed = c.changeLineSpeed;
        Place(Lane(2, 1.75f), 100.0f, false);
        car->ChangeLine(Lane(1, c.to));
        Runner().RunFrames(9);  // 1.125 s
        EXPECT_FALSE(car->isChangingLines());
        EXPECT_FLOAT_EQ(car->centerOffset(), c.to);
        EXPECT_EQ(completed.size(), 1u);
    }
}

TEST_F(TrafficVehicleTest, KeepsToTheLaneLineAndRoadHeightRoundACurve) {
    // A bend of radius 300 at a height of 3 m.
    std::vector<Vector3> circle;
    for (int i = 0; i < 512; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 512.0f;
        // Points are about 3.7 m apart. The path starts at x 300 heading +Z, so a positive offset
        // lies on the outside of the bend.
        circle.push_back({300.0f * std::cos(a), 3.0f, 300.0f * std::sin(a)});
    }
    *path = VertexPath(circle, true);
    Runner().SetFrameTime(Time::FixedDeltaTime());
    Place(Lane(0, 1.75f), 0.0f, false, 15.0f);
    // Knocked half a metre sideways and up.
    body->SetPosition(body->Position() + Vector3(0.5f, 0.5f, 0.0f));
    Step();
    Runner().RunSeconds(10.0);

    // The car covers about 150 m on a radius of 301.75, which is about 149 m measured along the
    // path; the tolerance also leaves room for recovering from the knock.
    EXPECT_NEAR(car->pathDistance(), 150.0f, 3.0f);
    const PathPoint point = path->GetPathPointAtDistance(car->pathDistance());
    // The heading lags the bend a little, so the car runs a few centimetres wide of the line.
    EXPECT_LT((body->Position() - SidewaysPosition(point, 1.75f)).Magnitude(), 0.2f);
    EXPECT_NEAR(body->Position().y, 3.0f, 1e-3f);
    EXPECT_GT(Vector3::Dot(car->transform()->Forward(), point.direction), 0.999f);
    EXPECT_NEAR(car->speed(), 15.0f, 0.2f);
}

TEST_F(TrafficVehicleTest, LaneChangeSignalsAtOnceAndGlidesAfterTheDelay) {
    Place(Lane(2, 1.75f), 100.0f, false);
    car->ChangeLine(Lane(1, -1.75f));
    // The lane is switched as soon as the change is requested, while centerOffset keeps the old
    // value until the glide moves it.
    EXPECT_EQ(car->currentLane().index, 1);
    EXPECT_TRUE(car->isChangingLines());
    EXPECT_TRUE(On("Left"));
    EXPECT_FALSE(On("Right"));

    Runner().RunFrames(8);  // 1 s: the glide starts
    EXPECT_FLOAT_EQ(car->centerOffset(), 1.75f);
    Runner().RunFrames(7);  // 1.875 s: half way, eased symmetrically
    // The glide lasts 3.5 m / 2 m/s = 1.75 s, so 0.875 s after the delay is its midpoint.
    // Symmetric easing puts the offset halfway between 1.75 and -1.75 there.
    EXPECT_NEAR(car->centerOffset(), 0.0f, 1e-4f);
    Runner().RunFrames(6);  // 2.625 s
    EXPECT_TRUE(car->isChangingLines());
    EXPECT_TRUE(car->InitialyzedOnPathNow());
    EXPECT_TRUE(completed.empty());
    Runner().RunFrames(1);  // 2.75 s: 3.5 m at 2 m/s after 1 s
    EXPECT_FLOAT_EQ(car->centerOffset(), -1.75f);
    EXPECT_FALSE(car->isChangingLines());
    EXPECT_FALSE(car->InitialyzedOnPathNow());
    EXPECT_EQ(completed, (std::vector<IVehicle*>{car}));
    // The signal may outlast the glide, so it gets one more second before it is checked. The state
    // mask must drop its bit along with the lamp.
    Runner().RunFrames(8);
    EXPECT_FALSE(On("Left"));
    EXPECT_EQ(car->m_LightState() & LightBits(VehicleLightType::LeftTurn), 0);
}

TEST_F(TrafficVehicleTest, LaneChangeSignalsTheSideTheCarMovesTo) {
    struct Case {
        RoadLane from;
        RoadLane to;
        const char* signal;
        const char* other;
    };
    // A growing offset signals right, a shrinking one left. The second row crosses 7 m, which
    // takes 1 + 3.5 = 4.5 s or 36 frames, so the 40 frames below cover both rows.
    const Case cases[] = {
        {Lane(1, 1.75f), Lane(2, 5.25f), "Right", "Left"},
        {Lane(2, 5.25f), Lane(0, -1.75f), "Left", "Right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        Place(c.from, 100.0f, false);
        car->ChangeLine(c.to);
        EXPECT_TRUE(On(c.signal));
        EXPECT_FALSE(On(c.other));
        Runner().RunFrames(40);
        EXPECT_FALSE(car->isChangingLines());
        EXPECT_FALSE(On(c.signal));
    }
}

TEST_F(TrafficVehicleTest, ChangingToTheSameLaneIndexDoesNothing) {
    Place(Lane(2, 1.75f), 100.0f, false);
    // The offsets differ on purpose: the index alone decides whether there is a change, and the
    // new offset must not be stored either. The 30 frames below outlast the 2.75 s a real change
    // over this distance would take.
    car->ChangeLine(Lane(2, -1.75f));
    EXPECT_FALSE(car->isChangingLines());
    EXPECT_FLOAT_EQ(car->currentLane().offsetFromCenter, 1.75f);
    Runner().RunFrames(30);
    EXPECT_FLOAT_EQ(car->centerOffset(), 1.75f);
    EXPECT_FALSE(On("Left"));
    EXPECT_FALSE(On("Right"));
    EXPECT_TRUE(car->InitialyzedOnPathNow());
    EXPECT_TRUE(completed.empty());
}

TEST_F(TrafficVehicleTest, DisablingCancelsGlideFlashAndLights) {
    Place(Lane(2, 1.75f), 100.0f, false);
    car->EnableTailLights();
    car->EnableFrontCloseLights();
    car->ChangeLine(Lane(1, -1.75f));
    Runner().RunFrames(12);  // 1.5 s: gliding
    car->Blink(3);
    Runner().RunFrames(1);
    ASSERT_TRUE(car->isBlinking());
    // Taken halfway through the glide, so that any later movement shows. The 16 frames after
    // disabling would carry a surviving glide past its end at 2.75 s and raise the completion
    // event.
    const float offset = car->centerOffset();
    car->SetEnabled(false);
    EXPECT_FALSE(car->isChangingLines());
    EXPECT_FALSE(car->isBlinking());
    EXPECT_FALSE(car->InitialyzedOnPathNow());
    for (const char* light : {"Left", "Right", "BackTail", "FrontClose"}) EXPECT_FALSE(On(light)) << light;
    Runner().RunFrames(16);
    EXPECT_FLOAT_EQ(car->centerOffset(), offset);
    EXPECT_TRUE(completed.empty());
    // Checked again after the wait because a flash that was still running would have switched the
    // lamp back on.
    EXPECT_FALSE(On("FrontClose"));
}

TEST_F(TrafficVehicleTest, AFlashEndsInTheStateItStartedIn) {
    struct Case {
        const char* name;
        bool headlightsOn;
        bool reduce;
        float blinkTime;
        int frames;  // 3 loops of two waits
        bool endsOn;
    };
    // Three loops of two 0.25 s waits make 1.5 s, or 12 frames. With no wait time each wait still
    // takes one frame, hence 6. Under reduced traffic lights the lamp ends off even though the
    // headlights were enabled.
    const Case cases[] = {
        {"on", true, false, 0.25f, 12, true},
        {"off", false, false, 0.25f, 12, false},
        {"on, reduced traffic lights", true, true, 0.25f, 12, false},
        {"no wait: a frame each", true, false, 0.0f, 6, true},
    };
    Boot(1.0f, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameContext::Progress()->GraphicSettings.SetSetting(SettingEnum::ReduceTrafficLights, c.reduce ? 1 : 0);
        car->m_blinkTime = c.blinkTime;
        if (c.headlightsOn)
            car->EnableFrontCloseLights();
        else
            car->DisableFrontCloseLights();
        car->Blink(3);
        EXPECT_TRUE(car->isBlinking());
        // A flash inverts the lamp inside the Blink call itself, before any frame has run.
        EXPECT_NE(On("FrontClose"), c.headlightsOn);
        // Stopping one frame short and then running one more pins the end of the flash to an exact
        // frame.
        Runner().RunFrames(c.frames - 1);
        EXPECT_TRUE(car->isBlinking());
        Runner().RunFrames(1);
        EXPECT_FALSE(car->isBlinking());
        EXPECT_EQ(On("FrontClose"), c.endsOn);
    }
}

TEST_F(TrafficVehicleTest, SwitchingHeadlightsStopsAFlash) {
    car->EnableFrontCloseLights();
    car->Blink(3);
    // If the second call ran beside the first, one of the two would survive the switch below and
    // toggle the lamp during the 12 frames.
    car->Blink(3);  // restarts: still one flash
    EXPECT_TRUE(car->isBlinking());
    car->EnableFrontCloseLights();
    EXPECT_FALSE(car->isBlinking());
    Runner().RunFrames(12);
    EXPECT_TRUE(On("FrontClose"));

    // Zero loops must neither start a flash nor touch the lamp.
    car->Blink(0);
    EXPECT_FALSE(car->isBlinking());
    EXPECT_TRUE(On("FrontClose"));
}

TEST_F(TrafficVehicleTest, EngineSoundFollowsSpeedAndTheEffectsVolume) {
    auto clip = Tone(1.0f);
    {
        Application::BuildScope scope;
        car->m_sound = car->gameObject()->AddComponent<AudioSource>();
    }
    car->m_sound->SetClip(clip.get());
    car->m_sound->SetLoop(true);
    car->m_sound->Play();
    Boot(0.8f, false);
    struct Case {
        float speed;
        float fx;
        float volume;
        float pitch;
    };
    // Volume is the effects volume times a share that grows with speed, and pitch is 0.4 plus 0.6
    // times the same share. At 60 the share is 0.4998, giving about 0.4 and 0.7; at 200 it is 1.
    // An effects volume of 1.5 must still yield a volume of 1.
    const Case cases[] = {
        {0.0f, 0.8f, 0.0f, 0.4f},
        {60.0f, 0.8f, 0.8f * 0.4998f, 0.4f + 0.6f * 0.4998f},  // about half: pitch about 0.7
        {200.0f, 0.8f, 0.8f, 1.0f},
        {200.0f, 1.5f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        GameContext::Progress()->AudioSettings.VolumeFX.SetValue(c.fx);
        car->SetSpeed(c.speed);
        // The car passes speed and settings on to the source in its frame update, so one frame has
        // to run before reading them.
        Runner().RunFrames(1);
        EXPECT_NEAR(car->m_sound->Volume(), c.volume, 1e-4f);
        EXPECT_NEAR(car->m_sound->Pitch(), c.pitch, 1e-4f);
    }

    TimeScaleController* timeScale = nullptr;
    {
        Application::BuildScope scope;
        timeScale = GameObject::Create("TimeScale")->AddComponent<TimeScaleController>();
    }
    // The sound reacts on the next frame, both when time freezes and when it resumes. It must pick
    // up again without another call to Play.
    timeScale->FreezeTime(true);
    Runner().RunFrames(1);
    EXPECT_FALSE(car->m_sound->IsPlaying());
    timeScale->FreezeTime(false);
    Runner().RunFrames(1);
    EXPECT_TRUE(car->m_sound->IsPlaying());
}

TEST_F(TrafficVehicleTest, WheelsOutsideTheArrayAreNull) {
    Wheel* wheel = nullptr;
    {
        Application::BuildScope scope;
        wheel = GameObject::Create("Wheel")->AddComponent<Wheel>();
    }
    // The same wheel fills both slots because only the index range is tested: 0 and 1 are valid,
    // while -1 and the count itself must return null.
    car->m_wheels = {wheel, wheel};
    EXPECT_EQ(car->wheelCount(), 2);
    EXPECT_EQ(car->GetWheel(1), wheel);
    EXPECT_EQ(car->GetWheel(-1), nullptr);
    EXPECT_EQ(car->GetWheel(2), nullptr);
}

}  // namespace
