/*
 * Checks the motorcycle's gearbox, braking, crashes, lap counting, sparks and path stream without
 * real wheel physics. A test sets the controls and the fake wheels' readings, calls
 * UpdatePhysics() or Update() itself, and then reads the bike's state and the torque and brake the
 * wheels were handed. Crashes and scrapes come from hand-made Collision objects, and riding is
 * done by placing the body on a circular path. Make() points the shared view and wheels at the
 * newest bike, so a test has to set them after calling it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/spline/VertexPath.h"
#include "game/maps/IgnoreSparksCollider.h"
#include "game/netcode/NetworkStream.h"
#include "game/netcode/NetworkView.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/drivecertaindistance/DriveDistanceEvent.h"
#include "game/vehicles/ClosestPointPunObservable.h"
#include "game/vehicles/IWheel.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Netcode::NetworkStream;
using Game::Scripts::Netcode::NetworkView;
using Game::Scripts::Vehicles::ClosestPointPunObservable;
using Game::Scripts::Vehicles::IWheel;
using Game::Scripts::Vehicles::SplinePlayerMotorcycle;
using Game::Scripts::Vehicles::VehicleConfigBase;

namespace {

// A wheel without a collider: reports the rpm and grounding it is given and keeps the last torque and brake.
class FakeWheel : public Behaviour, public IWheel {
public:
    float rpm = 0.0f;
    bool grounded = true;
    // When false the bike hands this wheel no torque, so torque keeps its -1.
    bool motored = true;
    float torque = -1.0f;  // -1: never applied
    // Starts at -1 like torque, so that a brake of 0 that was applied differs from none at all.
    float brake = -1.0f;

    bool enabled() const override { return Enabled(); }
    // The qualified call reaches the component's own setter; an unqualified one would call this
    // override again without end.
    void SetEnabled(bool value) override { Behaviour::SetEnabled(value); }
    Engine::Transform* transform() const override { return Component::transform(); }
    Engine::GameObject* gameObject() const override { return Component::gameObject(); }
    Engine::WheelCollider* collider() const override { return nullptr; }
    float Radius() const override { return 0.3f; }
    float Circumference() const override { return 2.0f * Mathf::PI * 0.3f; }
    float Mass() const override { return 10.0f; }
    float AngularVelocity() const override { return 0.0f; }
    float SteerAngle() const override { return 0.0f; }
    // In gear, this times the gear's ratio and the multiplier gives the engine rpm to aim for: 100
    // in first gives 100 * 3.337 * 7.5 = 2502.75.
    float RPM() const override { return rpm; }
    // Influences of 1 keep the expected torques and brake forces free of any scaling per wheel.
    float TurnInfluence() const override { return 1.0f; }
    float BrakeInfluence() const override { return 1.0f; }
    bool IsGrounded() const override { return grounded; }
    bool IsMotored() const override { return motored; }
    void ApplyTorque(float t) override { torque = t; }
    void ApplyBrake(float b) override { brake = b; }
    void Steer(float) override {}
    void UpdateWheel(float) override {}
    void Spin(float) override {}
    void Roll(float) override {}
};

// Writes the gearbox state directly, so that a case can begin in any gear and at any rpm without
// waiting for a shift.
class TestBike : public SplinePlayerMotorcycle {
public:
    void SetGear(int8_t gear) { m_gear = gear; }
    void SetMode(int32_t mode) { m_automaticGearboxMode = mode; }
    void SetRpm(float rpm) { m_engineRPM = rpm; }
};

// The step handed to UpdatePhysics() by hand; it is separate from the runner's frame time of
// 0.125.
constexpr float kDt = 0.02f;

// A bike of mass 1 floating without gravity, with two fake wheels, a network view and the
// default config (idle 1000, redline 7000, multiplier 7.5, gears -1 .. 6); frames of 0.125 s.
class SplinePlayerMotorcycleTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner().SetFrameTime(0.125f);
        bike = Make();
    }
    void TearDown() override {
        // The room flag is static and would otherwise carry over into the next test.
        NetworkView::SetInRoom(false);
        EngineTest::TearDown();
    }

    // Builds a further bike next to the one from SetUp() and overwrites view and wheels with its
    // parts. The constraints are on the body before the bike component is added, so they're the
    // ones it starts with.
    TestBike* Make(RigidbodyConstraints constraints = RigidbodyConstraints::None) {
        Application::BuildScope scope;
        auto* go = GameObject::Create("Bike");
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(1.0f);
        rb->SetUseGravity(false);
        rb->SetConstraints(constraints);
        view = go->AddComponent<NetworkView>();
        auto* b = go->AddComponent<TestBike>();
        b->m_config = &config;
        b->m_rigidbody = rb;
        b->m_networkView = view;
        // The reference to the pointer is needed: it stores the new wheel in the fixture's array,
        // where the tests reach it.
        for (auto*& w : wheels) {
            w = GameObject::Create("Wheel")->AddComponent<FakeWheel>();
            w->transform()->SetParent(go->transform(), false);
            b->m_wheels.emplace_back(w);
        }
        return b;
    }
    static void Crash(SplinePlayerMotorcycle* b) {
        // An impulse of 5000 is well over the crash threshold of 2000.
        b->OnCollisionEnter(Collision(nullptr, nullptr, {0, 0, 5000.0f}, {}, {}));
    }
    // A loop of radius 50 around the origin.
    static VertexPath Loop() {
        // Sixty-four points joined into a closed loop. The chords are slightly shorter than the
        // circle, so tests scale by path.Length() and not by 2 * pi * 50.
        std::vector<Vector3> points;
        for (int i = 0; i < 64; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / 64.0f;
            points.push_back({50.0f * std::sin(a), 0.0f, 50.0f * std::cos(a)});
        }
        return VertexPath(points, true);
    }
    // Moves only the body. The bike learns its new distance from its position at the next
    // Update(), unlike Teleport(), which is told the distance.
    void MoveTo(SplinePlayerMotorcycle* b, float distance) {
        b->m_rigidbody->SetPosition(path.GetPointAtDistance(distance));
    }

    // Bikes keep plain pointers to the config and the path, so both live in the fixture and are
    // shared by the bikes of a test.
    VehicleConfigBase config;
    VertexPath path = Loop();
    TestBike* bike = nullptr;
    NetworkView* view = nullptr;
    FakeWheel* wheels[2] = {};
};

// Each case makes one physics step from a given gear and rpm, checks the rpm and the torque handed
// out, then lets the shift finish and checks the gear. The torque belongs to the gear in which the
// step began, even when that step starts a shift.
TEST_F(SplinePlayerMotorcycleTest, GearboxStepShiftsDrivesAndEngineBrakesByTheGearTable) {
    const float idle = config.idleRPM();
    // Reads the expected torque from the config's own curve, so the cases follow a change of the
    // default figures.
    auto torque = [&](float rpm) { return config.EvaluateTorque(rpm); };
    struct Case {
        const char* name;
        // Picks the gear that gas engages from neutral: 1 goes to first, -1 to reverse and 0 stays
        // in neutral.
        int32_t mode;
        int8_t gear;
        float gas;
        float wheelRpm;
        bool motored;
        bool boosted;
        bool shifting;  // a shift already runs
        float rpmBefore;
        float rpmAfter;
        int8_t engaged;  // the gear once every shift completed
        float drive;     // torque handed to the motored wheels
    };
    const float first = 3.337f * 7.5f;
    const float second = 2.313f * 7.5f;
    const float third = 1.718f * 7.5f;
    // The rpm moves by at most 120 a step, which is 6000 * kDt: neutral goes from 0 to 120 or from
    // 2000 to 1880, toward idle. In first, 124 wheel rpm gives 124 * 25.0275 = 3103, above the
    // up-shift at 3000, so second follows; 100 gives 2503 and stays. In second, 500 would give
    // 8674, but the step ends at 6900 + 120 = 7020, over the redline of 7000, and the torque turns
    // negative.
    const Case cases[] = {
        {"neutral, gas above 0.1", 1, 0, 0.11f, 0, true, false, false, 0, 120, 1, 0},
        {"neutral, gas 0.1", 1, 0, 0.1f, 0, true, false, false, 0, 120, 0, 0},
        {"neutral, reverse mode", -1, 0, 0.5f, 0, true, false, false, 0, 120, -1, 0},
        {"neutral, mode off", 0, 0, 1.0f, 0, true, false, false, 2000, 1880, 0, 0},
        {"first, below up-shift", 1, 1, 1.0f, 100, true, false, false, 2500, 100 * first, 1,
         torque(100 * first) * first},
        {"first, above up-shift", 1, 1, 1.0f, 124, true, false, false, 3100, 124 * first, 2,
         torque(124 * first) * first},
        {"third, below down-shift", 1, 3, 0.5f, 200, true, false, false, 2600, 200 * third, 2,
         0.5f * torque(200 * third) * third},
        {"sixth boosted, no higher gear", 1, 6, 1.0f, 1000, true, true, false, 7500, 7500, 6, 20000.0f * 7.5f},
        {"redline engine braking", 1, 2, 1.0f, 500, true, false, false, 6900, 7020, 2, -torque(7020) * second},
        {"no motored wheel counts idle", 1, 6, 1.0f, 0, false, false, false, 7490, 1.0f * 7.5f * idle, 6, 0},
        {"gear without entry", 1, 7, 1.0f, 100, true, false, false, 4321, 4321, 7, 0},
        {"while shifting", 1, 2, 1.0f, 100, true, false, true, 3000, 2980, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBike* b = Make();
        b->SetMode(c.mode);
        b->SetGear(c.gear);
        b->SetRpm(c.rpmBefore);
        b->SetGas(c.gas);
        b->SetBrake(0.0f);
        b->IsBoostedSpeed = c.boosted;
        // These are the wheels of the bike just made, so the loop has to come after Make().
        for (auto* w : wheels) {
            w->rpm = c.wheelRpm;
            w->motored = c.motored;
        }
        // Starts a shift from second to third before the step, so the step falls in the middle of
        // it: the torque is 0 and the rpm sinks from 3000 to 2980.
        if (c.shifting) b->ShiftGear(3);
        b->UpdatePhysics(kDt);
        EXPECT_NEAR(b->rpm(), c.rpmAfter, 0.05f);
        if (c.motored) {
            // The relative part of the tolerance serves the boosted case with its 150000, the
            // fixed part the cases that expect 0.
            EXPECT_NEAR(wheels[0]->torque, c.drive, std::abs(c.drive) * 1e-4f + 1e-4f);
        } else {
            EXPECT_EQ(wheels[0]->torque, -1.0f);
        }
        EXPECT_EQ(wheels[0]->brake, 0.0f);
        // Eight frames of 0.125 s make one second, twice the default shift delay of 0.5 s.
        Runner().RunFrames(8);
        EXPECT_EQ(b->currentGear(), c.engaged);
    }
}

// Braking wins over full gas: the grounded wheel gets an explicit torque of 0 and a brake of 500 *
// 0.5 = 250. The wheel in the air isn't called at all, so both its values stay at -1.
TEST_F(SplinePlayerMotorcycleTest, BrakingStopsTheDriveAndTheWheelsInTheAirGetNothing) {
    bike->SetMode(1);
    bike->SetGear(1);
    bike->SetGas(1.0f);
    bike->SetBrake(0.5f);
    wheels[1]->grounded = false;
    bike->UpdatePhysics(kDt);
    EXPECT_EQ(wheels[0]->torque, 0.0f);
    EXPECT_EQ(wheels[0]->brake, config.baseBrakeForce() * 0.5f);
    EXPECT_EQ(wheels[1]->torque, -1.0f);
    EXPECT_EQ(wheels[1]->brake, -1.0f);
}

TEST_F(SplinePlayerMotorcycleTest, AnImpulseAboveTheThresholdCrashesUnlessTheBikeIsARemoteCopy) {
    struct Case {
        const char* name;
        float impulse;
        bool inRoom;
        bool mine;
        bool god;
        bool crashes;
    };
    const Case cases[] = {
        {"exactly the threshold is a light hit", 2000.0f, false, true, false, false},
        {"just above it crashes", 2000.5f, false, true, false, true},
        {"a remote copy in a room ignores it", 5000.0f, true, false, false, false},
        {"offline a view that is not mine still crashes", 5000.0f, false, false, false, true},
        {"the owner in a room crashes", 5000.0f, true, true, false, true},
        {"god mode never crashes", 5000.0f, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkView::SetInRoom(c.inRoom);
        TestBike* b = Make(RigidbodyConstraints::FreezeRotationZ | RigidbodyConstraints::FreezePositionX);
        view->SetIsMine(c.mine);
        b->_GOD = c.god;
        b->m_rigidbody->SetVelocity({0, 0, 10.0f});
        // Adds FreezeRotationY after the bike was built. A crash lifts the constraints the bike
        // started with and leaves later ones, so of Z, X and Y only Y remains.
        b->m_rigidbody->SetConstraints(RigidbodyConstraints::FreezeRotationZ | RigidbodyConstraints::FreezePositionX |
                                       RigidbodyConstraints::FreezeRotationY);
        std::vector<Vector3> raised;
        b->crushed().Add([&](Vector3 v) { raised.push_back(v); });
        const Vector3 impulse(0.0f, 0.0f, -c.impulse);
        b->OnCollisionEnter(Collision(nullptr, nullptr, impulse, {}, {}));
        EXPECT_EQ(b->Crushed(), c.crashes);
        ASSERT_EQ(raised.size(), c.crashes ? 1u : 0u);
        if (c.crashes) {
            // Listeners get the velocity plus the impulse at mass 1; for the case just above the
            // threshold that is 10 - 2000.5 = -1990.5 along z.
            EXPECT_EQ(raised[0], Vector3(0, 0, 10.0f) + impulse);
            EXPECT_EQ(b->m_rigidbody->Constraints(), RigidbodyConstraints::FreezeRotationY);
            EXPECT_EQ(b->speed(), 0.0f);
            // A second hit on a crashed bike must not raise the event again.
            b->OnCollisionEnter(Collision(nullptr, nullptr, impulse, {}, {}));
            EXPECT_EQ(raised.size(), 1u);
        }
    }
}

TEST_F(SplinePlayerMotorcycleTest, WhileCrashedEveryStepPublishesZeroMetresAndEasesTowardIdle) {
    bike->SetMode(1);
    bike->SetGas(1.0f);
    bike->m_rigidbody->SetVelocity({0, 0, 20.0f});
    bike->UpdatePhysics(kDt);  // reads the speed
    std::vector<float> published;
    using DriveDistanceEvent = Game::QuestsModule::Scripts::QuestsImplementations::DriveCertainDistance::DriveDistanceEvent;
    auto& bus = Game::QuestsModule::Scripts::Core::QuestsContext::EventBus();
    // Kept as a named object because the same handler has to be passed to RemoveListener().
    const Game::QuestsModule::Scripts::Events::EventBus::Handler<DriveDistanceEvent> onDistance =
        [&](const DriveDistanceEvent& e) { published.push_back(e.distanceMeters); };
    bus.AddListener(onDistance);
    // Unsubscribes on every way out, including an ASSERT that returns early. It's declared after
    // the handler and the list, so it is destroyed before them and the bus isn't left with a
    // handler that refers to dead locals.
    struct Unsubscribe {
        Game::QuestsModule::Scripts::Events::EventBus& bus;
        const Game::QuestsModule::Scripts::Events::EventBus::Handler<DriveDistanceEvent>& handler;
        ~Unsubscribe() { bus.RemoveListener(handler); }
    } unsubscribe{bus, onDistance};
    bike->UpdatePhysics(kDt);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_NEAR(published[0], 20.0f * kDt, 1e-4f);

    Crash(bike);
    bike->SetRpm(3000.0f);
    for (int i = 0; i < 5; ++i) bike->UpdatePhysics(kDt);
    ASSERT_EQ(published.size(), 6u);
    for (size_t i = 1; i < published.size(); ++i) EXPECT_EQ(published[i], 0.0f);
    // Each step keeps 0.98 of the gap to idle, which is 1 - kDt: 3000 goes to 2960 first and to
    // about 2807.8 after five steps.
    EXPECT_NEAR(bike->rpm(), 1000.0f + 2000.0f * std::pow(0.98f, 5.0f), 0.01f);
    EXPECT_EQ(bike->speed(), 0.0f);
}

TEST_F(SplinePlayerMotorcycleTest, BrakeDriftAngleFollowsSpeedAndTurnOnlyWhenBrakingOnTheGround) {
    struct Case {
        float brake;
        float turn;
        float speed;
        bool grounded;
        float angle;
    };
    // A brake of 0.01 gives no angle while 0.02 is enough. At speed 22.5 a straight bike still
    // gets 3 degrees and half a left turn gives -15; at 60 a full turn gives 60, and at 5 or in
    // the air there is none.
    const Case cases[] = {
        {0.01f, 0.0f, 22.5f, true, 0.0f},   {1.0f, 0.0f, 22.5f, true, 3.0f},
        {0.02f, -0.5f, 22.5f, true, -15.0f}, {1.0f, 1.0f, 60.0f, true, 60.0f},
        {1.0f, 1.0f, 5.0f, true, 0.0f},      {1.0f, 1.0f, 22.5f, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.brake << " " << c.turn << " " << c.speed << " " << c.grounded);
        TestBike* b = Make();
        for (auto* w : wheels) w->grounded = c.grounded;
        b->SetBrake(c.brake);
        b->SetTurn(c.turn);
        b->m_rigidbody->SetVelocity({0, 0, c.speed});
        b->UpdatePhysics(kDt);
        EXPECT_NEAR(b->speed(), c.speed, 1e-3f);
        EXPECT_NEAR(b->brakeDriftAngle(), c.angle, 1e-3f);
    }
}

TEST_F(SplinePlayerMotorcycleTest, LapsCountAcrossTheSeamButNotAcrossARespawn) {
    const float L = path.Length();
    // Ride moves the body and updates, Teleport tells the bike its new distance, and Respawn moves
    // the body and then reinitialises it. Only Ride may change the lap count.
    enum class Move { Ride, Teleport, Respawn };
    struct Step {
        Move move;
        float to;  // fraction of the loop
        int laps;
        // Compares plain distances on the loop, so the step over the seam from 0.95 to 0.05 reads
        // false although it gains a lap. It is checked for Ride steps only.
        bool forward;
    };
    struct Case {
        const char* name;
        float start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"forward across the seam", 0.5f, {{Move::Ride, 0.95f, 0, true}, {Move::Ride, 0.05f, 1, false}}},
        {"backward across the seam", 0.5f, {{Move::Ride, 0.05f, 0, false}, {Move::Ride, 0.95f, -1, true}}},
        {"there and back", 0.9f, {{Move::Ride, 0.95f, 0, true}, {Move::Ride, 0.02f, 1, false},
                                  {Move::Ride, 0.98f, 0, true}}},
        {"a teleport across the seam", 0.5f, {{Move::Ride, 0.95f, 0, true}, {Move::Teleport, 0.05f, 0, false},
                                              {Move::Ride, 0.06f, 0, true}}},
        {"a teleport back across it", 0.5f, {{Move::Ride, 0.05f, 0, false}, {Move::Teleport, 0.95f, 0, false},
                                             {Move::Ride, 0.96f, 0, true}}},
        {"a respawn moved then reinitialised", 0.5f, {{Move::Ride, 0.95f, 0, true}, {Move::Respawn, 0.05f, 0, false},
                                                      {Move::Ride, 0.06f, 0, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBike* b = Make();
        b->SetPath(&path);
        // The bike has to stand at its start distance before Start(), or the first step would be
        // measured from somewhere else.
        MoveTo(b, c.start * L);
        b->Start();
        for (const auto& s : c.steps) {
            if (s.move == Move::Teleport) {
                b->Teleport(s.to * L);
            } else {
                MoveTo(b, s.to * L);
                // The body has already jumped over the seam here; without this call the next
                // Update() would count the jump as a lap.
                if (s.move == Move::Respawn) b->Reinitialize();
            }
            b->Update();
            EXPECT_EQ(b->TrackIndex(), s.laps) << s.to;
            // Whole laps plus the place on the loop: after riding backward over the seam to 0.95
            // that is -L + 0.95 * L, slightly below zero.
            EXPECT_NEAR(b->PassedDistanceFromTrackZero(), L * static_cast<float>(s.laps) + s.to * L, 0.05f) << s.to;
            EXPECT_NEAR(b->GetCurrentDistanceOnPath(), s.to * L, 0.05f);
            if (s.move == Move::Ride) {
                EXPECT_EQ(b->MoveInForwardDir(), s.forward) << s.to;
            }
        }
    }
}

TEST_F(SplinePlayerMotorcycleTest, WithinTheFirstMetreOnlyALapRenewsThePreviousDistance) {
    const float L = path.Length();
    bike->SetPath(&path);
    MoveTo(bike, 0.95f * L);
    bike->Start();
    MoveTo(bike, 0.5f);
    bike->Update();
    EXPECT_EQ(bike->TrackIndex(), 1);
    // The lap stored 0.5 as the previous distance. Neither 0.8 nor 0.7 replaces it, being within
    // the first metre, so 0.7 still counts as forward; measured against 0.8 it would be backward.
    MoveTo(bike, 0.8f);
    bike->Update();
    EXPECT_TRUE(bike->MoveInForwardDir());
    MoveTo(bike, 0.7f);
    bike->Update();
    EXPECT_TRUE(bike->MoveInForwardDir());  // still against 0.5
    EXPECT_EQ(bike->TrackIndex(), 1);
}

TEST_F(SplinePlayerMotorcycleTest, ReinitializeResetsTheRideInPlaceAndThenTellsItsListeners) {
    TestBike* b = Make(RigidbodyConstraints::FreezeRotationZ);
    b->SetPath(&path);
    MoveTo(b, 100.0f);
    b->m_rigidbody->SetVelocity({0, 0, 20.0f});
    b->SetGas(1.0f);
    b->SetTurn(0.5f);
    b->SetRpm(4000.0f);
    // Gives speed, distance and wheel torque values of their own, so the zeros expected after the
    // reset mean something.
    b->UpdatePhysics(kDt);
    Crash(b);
    ASSERT_TRUE(b->Crushed());
    ASSERT_EQ(b->m_rigidbody->Constraints(), RigidbodyConstraints::None);

    // Starts as true so that the test also fails if the listener isn't called; only a call made
    // after the crash state was cleared turns it false.
    bool crashedWhenTold = true;
    b->reinitialized().Add([&] { crashedWhenTold = b->Crushed(); });
    b->Reinitialize();
    EXPECT_FALSE(crashedWhenTold);
    EXPECT_EQ(b->m_rigidbody->Constraints(), RigidbodyConstraints::FreezeRotationZ);
    EXPECT_EQ(b->m_rigidbody->Velocity(), Vector3::Zero());
    EXPECT_EQ(b->m_rigidbody->Position(), path.GetPointAtDistance(100.0f));
    EXPECT_EQ(b->PassedDistanceMeters(), 0.0f);
    // A reset bike stands with the brake fully on and in neutral.
    EXPECT_EQ(b->brake(), 1.0f);
    EXPECT_EQ(b->gas(), 0.0f);
    EXPECT_EQ(b->turn(), 0.0f);
    EXPECT_EQ(b->rpm(), 0.0f);
    EXPECT_EQ(b->speed(), 0.0f);
    EXPECT_EQ(b->currentGear(), 0);
    for (auto* w : wheels) EXPECT_EQ(w->torque, 0.0f);
}

TEST_F(SplinePlayerMotorcycleTest, SparksShowAtTheFirstContactWhileScrapingUnderGas) {
    Collider* wall = nullptr;
    Collider* quiet = nullptr;
    {
        Application::BuildScope scope;
        wall = GameObject::Create("wall")->AddComponent<BoxCollider>();
        auto* go = GameObject::Create("rail");
        quiet = go->AddComponent<BoxCollider>();
        // This component on the other collider's object is what keeps the sparks off.
        go->AddComponent<Game::Scripts::Maps::IgnoreSparksCollider>();
        bike->_particleSystemHit = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    }
    auto* sparks = bike->_particleSystemHit;
    sparks->Stop();
    ContactPoint contact;
    contact.point = {1.0f, 2.0f, 3.0f};
    struct Case {
        const char* name;
        Collider* other;
        float gas;
        bool withContact;
        bool playing;
    };
    const Case cases[] = {
        {"scraping a wall under gas", wall, 0.5f, true, true},
        {"no gas", wall, 0.0f, true, false},
        {"no contact point", wall, 0.5f, false, false},
        {"a collider that shows none", quiet, 0.5f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the effect before each case, so sparks from the case before can't pass for new
        // ones.
        sparks->Stop();
        bike->SetGas(c.gas);
        std::vector<ContactPoint> contacts;
        if (c.withContact) contacts.push_back(contact);
        bike->OnCollisionStay(Collision(c.other, nullptr, {}, {}, contacts));
        EXPECT_EQ(sparks->IsPlaying(), c.playing);
        if (c.playing) {
            // The effect itself is moved to the contact point and not merely started.
            EXPECT_EQ(sparks->transform()->Position(), contact.point);
        }
    }
    bike->OnCollisionExit(Collision(wall, nullptr, {}, {}, {}));
    EXPECT_FALSE(sparks->IsPlaying());
}

TEST_F(SplinePlayerMotorcycleTest, ThePathDistanceStreamCarriesOneFloatToTheCopiesWithAPath) {
    // Adds the observer to the bike's own object, from where it finds the bike whose distance it
    // writes or reads.
    auto observe = [](SplinePlayerMotorcycle* b) {
        Application::BuildScope scope;
        return b->gameObject()->AddComponent<ClosestPointPunObservable>();
    };
    auto* owner = observe(bike);
    bike->SetPath(&path);
    bike->UpdateClosestPoint(123.5f);
    // A second bike with another distance shows that each observer writes its own bike's value.
    TestBike* other = Make();
    other->SetPath(&path);
    other->UpdateClosestPoint(40.0f);
    auto* otherObserver = observe(other);

    NetworkStream written = NetworkStream::Writing();
    owner->OnSerializeView(written);
    NetworkStream otherWritten = NetworkStream::Writing();
    otherObserver->OnSerializeView(otherWritten);
    ASSERT_EQ(written.Values(), std::vector<float>{123.5f});
    ASSERT_EQ(otherWritten.Values(), std::vector<float>{40.0f});

    TestBike* copy = Make();
    copy->SetPath(&path);
    NetworkStream read = NetworkStream::Reading(written.Values());
    observe(copy)->OnSerializeView(read);
    EXPECT_NEAR(copy->pathDistance(), 123.5f, 1e-3f);
    // Only the distance travels; the receiver looks the point up on its own path, which must
    // therefore be the same one.
    EXPECT_EQ(copy->closestPoint().position, path.GetPointAtDistance(123.5f));

    // Without a path there is nothing to look the distance up on, so the received value is dropped
    // and the distance stays 0.
    TestBike* pathless = Make();
    NetworkStream readAgain = NetworkStream::Reading(written.Values());
    observe(pathless)->OnSerializeView(readAgain);
    EXPECT_EQ(pathless->pathDistance(), 0.0f);
    EXPECT_EQ(pathless->path(), nullptr);
}

}  // namespace
