/*
 * Steps a PlayerController through frames with a recording fake vehicle and checks what reaches
 * that vehicle: eased gas, brake and turn, the order of physics steps and frame updates, wrong-way
 * counting, crash and respawn handling, and the side shift of the Child control type. The fixture
 * builds a road, a controller and a bike that is not yet bound. A test binds the bike with
 * SetVehicle, sets raw inputs and then steps the runner. The fake never moves itself, so the
 * wrong-way tests place it by writing its path point. Raw inputs and records last from frame to
 * frame until something clears them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/VertexPath.h"
#include "game/vehicles/ISplinePlayerVehicle.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Vehicles::ControlType;
using Game::Scripts::Vehicles::ISplinePlayerVehicle;
using Game::Scripts::Vehicles::PlayerController;
using Game::Scripts::Vehicles::Vehicle;
using Game::Scripts::Vehicles::VehicleConfigBase;

namespace {

// A player vehicle that writes down what the controller asks of it; its closest path point is set by the test.
class FakePathVehicle : public Vehicle, public ISplinePlayerVehicle {
public:
    // A null path marks a call to the Teleport overload that takes only a distance, so a test can
    // tell which of the two the controller used.
    struct Teleported {
        VertexPath* path;
        float distance;
    };

    std::vector<std::string> calls;  // "physics gas=<g>", "simulate gas=<g>"
    std::vector<int32_t> gearboxModes;
    std::vector<Teleported> teleports;
    std::vector<Vector3> posesAtPhysics;  // the node's position when UpdatePhysics runs
    VertexPath* samplePath = nullptr;
    int reinitializeCount = 0;
    PathPoint point;
    VertexPath* ownPath = nullptr;
    Engine::Event<>* reinitializeWitness = nullptr;  // its listener count is read at Reinitialize

    Engine::Event<Vector3>& crushed() override { return m_crushedEvent; }
    Engine::Event<>& reinitialized() override { return m_reinitializedEvent; }
    Game::Scripts::Rider::RiderCuller* RiderCuller() const override { return nullptr; }
    float PassedDistanceMeters() const override { return 0.0f; }
    Game::Scripts::Rider::RiderAnimationController* RiderAnimationController() const override { return nullptr; }
    bool MoveInForwardDir() const override { return true; }
    VertexPath* path() const override { return ownPath; }
    void SetPath(VertexPath* p) override { ownPath = p; }
    const PathPoint& closestPoint() const override { return point; }
    Game::Scripts::Vehicles::SplinePlayerMotorcycle* splinePlayerMotorcycle() override { return nullptr; }
    void SamplePath() override {}
    // Keeps just the last path asked for; the overload without a path leaves no trace.
    void SamplePath(VertexPath* p) override { samplePath = p; }
    void Teleport(float distance) override { teleports.push_back({nullptr, distance}); }
    void Teleport(VertexPath* p, float distance) override { teleports.push_back({p, distance}); }
    void SetAutomaticGearboxMode(int32_t mode) override { gearboxModes.push_back(mode); }
    void Reinitialize() override {
        ++reinitializeCount;
        calls.push_back("reinitialize");
    }
    void Signal(bool) override {}
    // Null unless a test adds a body to the bike's object. Only the side shift test does, so the
    // others run the controller with a vehicle that has no body.
    Rigidbody* rigidbody() const override { return gameObject()->GetComponent<Rigidbody>(); }
    Vector3 velocity() const override { return {}; }
    // The gas is read at the moment of the call, so the log shows whether easing ran before or
    // after a step. std::to_string writes six decimals, hence texts such as gas=0.200000. Nothing
    // is moved here, so a recorded position is the one the node already had when the step reached
    // the vehicle.
    void UpdatePhysics(float) override {
        calls.push_back("physics gas=" + std::to_string(gas()));
        if (rigidbody()) posesAtPhysics.push_back(transform()->Position());
    }
    void Simulate(float) override { calls.push_back("simulate gas=" + std::to_string(gas())); }

    // The fake keeps no crashed state of its own, so whatever changes after this call is the
    // controller's doing.
    void Crash(const Vector3& velocity) { m_crushedEvent.Raise(velocity); }
    // The poses, the sampled path and the reinitialize count are kept; a test that needs those
    // fresh resets them itself.
    void ClearRecords() {
        calls.clear();
        gearboxModes.clear();
        teleports.clear();
    }

private:
    Engine::Event<Vector3> m_crushedEvent;
    Engine::Event<> m_reinitializedEvent;
};

// A closed square road of side 100 (length 400) starting at the origin and heading along +Z.
VertexPath SquareRoad() {
    // The last argument closes the loop. Without the side from (100, 0, 0) back to the origin the
    // length would be 300, and the seam tests, which wrap at 400, would not hold.
    return VertexPath({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}}, true);
}

class PlayerControllerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Frame lengths in the tests are chosen against this step: a frame of 0.04 s holds exactly
        // two fixed steps.
        Time::SetFixedDeltaTime(0.02f);
        Runner().SetFrameTime(0.05f);
        road = SquareRoad();
        Application::BuildScope scope;
        controller = GameObject::Create("Player")->AddComponent<PlayerController>();
        // The controller and the bikes point at this fixture member, so it has to stay in place
        // for as long as they are used.
        controller->m_path = &road;
        bike = MakeBike("Bike");
    }

    // The new bike is not bound to the controller. All bikes share one config and one road, so a
    // change to either reaches every bike made here.
    FakePathVehicle* MakeBike(const char* name) {
        Application::BuildScope scope;
        auto* b = GameObject::Create(name)->AddComponent<FakePathVehicle>();
        b->m_config = &config;
        b->ownPath = &road;
        b->point.direction = Vector3::Forward();
        return b;
    }

    // The frame time stays set, so a later plain Step also runs with dt.
    void Frame(float dt) {
        Runner().SetFrameTime(dt);
        Runner().Step();
    }

    // One frame with the bike at that distance along the road, facing against it or along it.
    void RideAt(float distance, bool backward) {
        // Only the path point changes; the bike's node is never turned. Reversing the path
        // direction while the node keeps its heading is what makes the bike count as facing
        // backward.
        bike->point.distance = distance;
        bike->point.direction = backward ? Vector3::Back() : Vector3::Forward();
        Runner().Step();
    }

    VertexPath road;
    VehicleConfigBase config;
    PlayerController* controller = nullptr;
    FakePathVehicle* bike = nullptr;
};

// ---- input easing ----------------------------------------------------------------------------------------

struct EasingCase {
    const char* name;
    bool withConfig;
    ControlType type;
    float gas, brake, turn;    // raw inputs set before the first frame
    std::vector<float> frames;  // frame times
    int releaseGasAfter;        // frames before gas is set back to 0 (-1: never)
    float expectedGas, expectedBrake, expectedTurn;
};

// Each pedal moves by a share of the gap to its raw value: dt / 0.2 for a rising pedal, capped at
// the whole gap. A 0.25 s frame gives 1.25, so the pedal arrives at once, while 0.05 s gives 0.25.
TEST_F(PlayerControllerTest, EasesTheRawInputsIntoTheVehicle) {
    const float rise = 0.05f / 0.2f;  // one 0.05 s frame of the 0.2 s pedal
    const std::vector<EasingCase> cases = {
        {"a frame longer than the pedal time moves the pedals fully", true, ControlType::DefaultPhysics, 1.0f,
         0.7f, 0.0f, {0.25f}, -1, 1.0f, 0.7f, 0.0f},
        {"gas rises by dt / 0.2 and turn by dt / 0.5", true, ControlType::DefaultPhysics, 1.0f, 0.0f, -1.0f,
         {0.05f}, -1, rise, 0.0f, -0.1f},
        {"released gas falls at 0.33 of the rise rate", true, ControlType::DefaultPhysics, 1.0f, 0.0f, 0.0f,
         {0.25f, 0.05f}, 1, 1.0f - rise * 0.33f, 0.0f, 0.0f},
        {"brake 0.05 is in the dead zone", true, ControlType::DefaultPhysics, 0.0f, 0.05f, 0.0f, {0.25f}, -1,
         0.0f, 0.0f, 0.0f},
        {"brake 0.06 passes", true, ControlType::DefaultPhysics, 0.0f, 0.06f, 0.0f, {0.25f}, -1, 0.0f, 0.06f,
         0.0f},
        {"gas, brake and turn are clamped", true, ControlType::DefaultPhysics, 3.0f, 4.0f, -5.0f,
         {0.25f, 0.25f, 0.25f}, -1, 1.0f, 1.0f, -1.0f},
        {"the shift type limits the turn to 0.25", true, ControlType::PhysicsWithShift, 0.0f, 0.0f, 1.0f,
         {0.25f, 0.25f, 0.25f}, -1, 0.0f, 0.0f, 0.25f},
        {"without a config the default config scales them, with no dead zone", false, ControlType::DefaultPhysics,
         1.0f, 0.03f, -1.0f, {0.25f, 0.25f, 0.25f}, -1, 200.0f, 0.03f * 500.0f, -0.25f},
    };
    for (const EasingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an untouched controller and bike, since eased values carry over. Tearing
        // down first keeps the pairs balanced with the SetUp and TearDown that the framework runs
        // around the test body.
        TearDown();
        SetUp();
        bike->m_config = c.withConfig ? &config : nullptr;
        VehicleConfigBase defaults;
        // Set in every case, so the cases with a config also prove that the vehicle's own config
        // wins: their full gas is 1, not 200.
        controller->m_defultConfig = &defaults;
        controller->CurrentControlType = c.type;
        controller->SetVehicle(bike);
        controller->SetGas(c.gas);
        controller->SetBrake(c.brake);
        controller->SetTurn(c.turn);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // With 1, the gas is dropped before the second frame. The first frame has brought it
            // to 1, and the second takes it to 1 - 0.25 x 0.33 = 0.9175. The value -1 never
            // matches an index.
            if (static_cast<int>(i) == c.releaseGasAfter) controller->SetGas(0.0f);
            Frame(c.frames[i]);
        }
        EXPECT_NEAR(bike->gas(), c.expectedGas, 1e-4f);
        EXPECT_NEAR(bike->brake(), c.expectedBrake, 1e-4f);
        EXPECT_NEAR(bike->turn(), c.expectedTurn, 1e-4f);
    }
}

TEST_F(PlayerControllerTest, DefaultPhysicsEasesPerFrameAndChildPerStep) {
    // Under DefaultPhysics the easing happens once per frame, after the fixed steps. Both steps
    // therefore still see 0, and the frame then moves the gas by 0.04 / 0.2 = 0.2.
    controller->SetVehicle(bike);
    controller->SetGas(1.0f);
    Frame(0.04f);  // two fixed steps, then the frame
    EXPECT_EQ(bike->calls, (std::vector<std::string>{"physics gas=0.000000", "physics gas=0.000000",
                                                     "simulate gas=0.200000"}));
    EXPECT_EQ(bike->samplePath, &road) << "each step samples the controller's path";
    bike->calls.clear();
    Frame(0.02f);
    EXPECT_EQ(bike->calls.front(), "physics gas=0.200000") << "the steps use the value eased in the last frame";

    // The eased gas must start from 0 again, or the values below would be off. Child eases in each
    // fixed step by 0.02 / 0.2 = 0.1 of the gap: first 0.1, then 0.1 + 0.9 x 0.1 = 0.19. The frame
    // itself adds nothing.
    controller->ClearInputs();
    controller->CurrentControlType = ControlType::Child;
    controller->SetGas(1.0f);
    bike->calls.clear();
    Frame(0.04f);
    EXPECT_EQ(bike->calls, (std::vector<std::string>{"physics gas=0.100000", "physics gas=0.190000",
                                                     "simulate gas=0.190000"}));
}

// ---- riding the wrong way --------------------------------------------------------------------------------

class WrongWayTest : public PlayerControllerTest {
protected:
    void SetUp() override {
        PlayerControllerTest::SetUp();
        controller->SetVehicle(bike);
        controller->OnBackwardMovementRecorded.Add([this] { ++recorded; });
    }
    // Back from `from` by whole units, one frame per unit.
    void RideBackward(float from, int units) {
        // The starting distance is not visited again, so the previous frame must already have been
        // there. Adding 400 before fmod keeps the result from going negative: from 0 the first
        // frame lands on 399.
        for (int i = 1; i <= units; ++i) RideAt(std::fmod(from - static_cast<float>(i) + 400.0f, 400.0f), true);
    }
    int recorded = 0;
};

// Forgetting matters because 49 + 49 = 98 units would otherwise pass the limit of 50. One frame
// facing along the path is enough to reset the count, even with no distance covered.
TEST_F(WrongWayTest, TurningBackAlongThePathAfter49UnitsResetsTheCount) {
    RideAt(200.0f, false);
    RideBackward(200.0f, 49);
    EXPECT_TRUE(controller->IsBackwardGoing().Value());
    RideAt(151.0f, false);
    EXPECT_FALSE(controller->IsBackwardGoing().Value());
    RideBackward(151.0f, 49);
    EXPECT_EQ(recorded, 0) << "the first 49 units were forgotten";
}

// The event also drops the backward flag, although the bike still faces the wrong way in that
// frame. The second event comes after another full 50 units, at distance 100.
TEST_F(WrongWayTest, The50thUnitRaisesTheEventOnceAndTheCountRestarts) {
    RideAt(200.0f, false);
    RideBackward(200.0f, 49);
    EXPECT_EQ(recorded, 0);
    RideBackward(151.0f, 1);
    EXPECT_EQ(recorded, 1);
    EXPECT_FALSE(controller->IsBackwardGoing().Value());
    RideBackward(150.0f, 49);
    EXPECT_EQ(recorded, 1);
    RideBackward(101.0f, 1);
    EXPECT_EQ(recorded, 2);
}

// The ride makes 30 + 19 = 49 units without an event, and the frame at 380 is the 50th. Crossing
// the seam moves the raw distance from 0 up to 399, yet it has to count as one unit back.
TEST_F(WrongWayTest, RidingBackwardAcrossTheSeamCountsTheShortStep) {
    RideAt(30.0f, false);
    RideBackward(30.0f, 30);  // to 0
    RideBackward(0.0f, 19);   // 381
    EXPECT_EQ(recorded, 0);
    RideBackward(381.0f, 1);
    EXPECT_EQ(recorded, 1) << "the step from 1 to 399 counts 2, not -398";
}

// The backward flag follows the facing and the count follows the movement. Taking the raw
// difference of 390 as backward travel would raise the event at once.
TEST_F(WrongWayTest, MovingForwardAcrossTheSeamWhileFacingBackCountsNothing) {
    RideAt(390.0f, false);
    RideAt(395.0f, true);
    RideAt(5.0f, true);
    RideAt(8.0f, true);
    EXPECT_EQ(recorded, 0) << "the step from 395 to 5 is 10 forward, not 390 backward";
    EXPECT_TRUE(controller->IsBackwardGoing().Value());
}

TEST_F(WrongWayTest, ACrashClearsIsBackwardGoingAtOnce) {
    RideAt(200.0f, false);
    RideBackward(200.0f, 10);
    ASSERT_TRUE(controller->IsBackwardGoing().Value());
    bike->Crash({});
    RideAt(189.0f, true);
    EXPECT_FALSE(controller->IsBackwardGoing().Value());
    // Sixty units exceed the limit of 50, so a count that kept running after the crash would show
    // up here.
    RideBackward(189.0f, 60);
    EXPECT_EQ(recorded, 0) << "a crashed bike is not riding the wrong way";
}

// ---- binding, crash and respawn --------------------------------------------------------------------------

TEST_F(PlayerControllerTest, ReplacingTheVehicleLeavesTheOldOneBrakingInNeutral) {
    // No vehicle is bound yet, so the controller has to remember the mode and hand it over when
    // the first one arrives.
    controller->SetAutomaticGearboxMode(1);
    controller->SetVehicle(bike);
    EXPECT_EQ(bike->gearboxModes, std::vector<int32_t>{1}) << "the first vehicle gets the stored mode";
    controller->SetGas(1.0f);
    controller->SetTurn(1.0f);
    Frame(0.25f);
    ASSERT_GT(bike->gas(), 0.0f);

    FakePathVehicle* next = MakeBike("Next");
    // Drops the mode 1 received at binding, so that the only mode recorded below is the one sent
    // on release.
    bike->ClearRecords();
    controller->SetVehicle(next);
    EXPECT_EQ(bike->gas(), 0.0f);
    EXPECT_EQ(bike->brake(), 1.0f);
    EXPECT_EQ(bike->turn(), 0.0f);
    EXPECT_EQ(bike->gearboxModes, std::vector<int32_t>{0});
    EXPECT_TRUE(next->gearboxModes.empty()) << "the caller sets the replacing vehicle's mode";
    EXPECT_EQ(controller->vehicle(), next);

    int relayed = 0;
    controller->crushed().Add([&](Vector3) { ++relayed; });
    bike->Crash({});
    EXPECT_EQ(relayed, 0) << "the old vehicle is no longer listened to";
    next->Crash({});
    EXPECT_EQ(relayed, 1);

    controller->SetVehicle(nullptr);
    next->calls.clear();
    Frame(0.05f);
    EXPECT_TRUE(next->calls.empty()) << "nothing is driven without a vehicle";
}

TEST_F(PlayerControllerTest, ACrashIsRelayedAndStopsInputUntilTheRespawn) {
    controller->SetVehicle(bike);
    std::vector<Vector3> relayed;
    controller->crushed().Add([&](Vector3 v) { relayed.push_back(v); });
    controller->SetGas(1.0f);
    Frame(0.05f);
    bike->Crash({1, 2, 3});
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(relayed[0], Vector3(1, 2, 3));
    // The gas is 0.25 here after one 0.05 s frame. If input still got through, the next frame of
    // 0.25 s would bring it to 1.
    const float gasAtCrash = bike->gas();
    controller->SetGas(1.0f);
    Frame(0.25f);
    EXPECT_EQ(bike->gas(), gasAtCrash) << "no input reaches a crashed vehicle";

    controller->ReinitializeVehicle();
    controller->SetGas(1.0f);
    Frame(0.25f);
    EXPECT_EQ(bike->gas(), 1.0f) << "the respawn lets input through again";
}

TEST_F(PlayerControllerTest, RespawnTeleportsWithinThePathThenReinitializesAndRaisesReinitialized) {
    controller->ReinitializeVehicle();  // nothing bound: nothing happens
    controller->SetVehicle(bike);
    int raised = 0;
    controller->reinitialized().Add([&] {
        ++raised;
        // Raising the event before the vehicle's own reset would leave this count one behind.
        EXPECT_EQ(bike->reinitializeCount, raised) << "the vehicle is reinitialized first";
    });
    for (int i = 0; i < 20; ++i) controller->ReinitializeVehicle();
    EXPECT_EQ(raised, 20);
    ASSERT_EQ(bike->teleports.size(), 20u);
    // The bounds start at opposite ends, so the first teleport sets both. They stay equal only if
    // all twenty distances are the same.
    float lowest = road.Length(), highest = 0.0f;
    for (const auto& t : bike->teleports) {
        EXPECT_EQ(t.path, &road);
        lowest = std::min(lowest, t.distance);
        highest = std::max(highest, t.distance);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, road.Length());
    EXPECT_LT(lowest, highest) << "the distance is drawn at random";
}

TEST_F(PlayerControllerTest, WithoutARoadPathOrADefaultConfigItLogsAndCarriesOn) {
    // A missing road skips just the teleport; the rest of the respawn still runs.
    controller->m_path = nullptr;
    controller->SetVehicle(bike);
    controller->ReinitializeVehicle();
    EXPECT_TRUE(bike->teleports.empty());
    EXPECT_EQ(bike->reinitializeCount, 1) << "the respawn still resets the vehicle in place";
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "no road path"));

    // The fixture gives the controller no default config, so there is nothing left to scale the
    // pedal with and the gas stays at 0.
    bike->m_config = nullptr;
    controller->SetGas(1.0f);
    Frame(0.25f);
    EXPECT_EQ(bike->gas(), 0.0f);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "no default config"));
}

// ---- the Child side shift --------------------------------------------------------------------------------

TEST_F(PlayerControllerTest, ChildKeepsTheBikeOnTheSecondPathWithin8AndAHalf) {
    VertexPath childRoad = SquareRoad();
    {
        Application::BuildScope scope;
        bike->gameObject()->AddComponent<BoxCollider>();
        // There is no ground in this scene, so with gravity the bike would fall and the measured
        // offset would grow beyond the shift.
        bike->gameObject()->AddComponent<Rigidbody>()->SetUseGravity(false);
    }
    // The middle of the first side, 50 units from either corner, which leaves room for the full
    // shift.
    bike->transform()->SetPosition({0, 0, 50});
    controller->m_childPath = &childRoad;
    controller->CurrentControlType = ControlType::Child;
    controller->SetVehicle(bike);
    for (float turn : {1.0f, -1.0f}) {
        controller->SetTurn(turn);
        // The second pass crosses from one side of the path to the other, so each pass checks only
        // its own poses.
        bike->posesAtPhysics.clear();
        Runner().RunSeconds(3.0);
        ASSERT_FALSE(bike->posesAtPhysics.empty());
        for (const Vector3& p : bike->posesAtPhysics) {
            // The offset is measured from the nearest point of the path, so the limit holds
            // wherever along the road the bike is.
            PathDistance d = childRoad.GetClosestDistanceAlongPath(p);
            float offset = Vector3::Distance(p, childRoad.GetPointAtDistance(d.distance));
            EXPECT_LE(offset, PlayerController::kMaxSideShift + 1e-3f);
        }
        EXPECT_FLOAT_EQ(controller->sideShift, turn * PlayerController::kMaxSideShift);
        EXPECT_TRUE(bike->rigidbody()->FreezeRotation());
        // A dot product above 0.99 allows about 8 degrees between the bike's forward and the path.
        Vector3 facing = bike->rigidbody()->Rotation() * Vector3::Forward();
        PathDistance last = childRoad.GetClosestDistanceAlongPath(bike->posesAtPhysics.back());
        Vector3 along = childRoad.GetDirectionAtDistance(last.distance);
        EXPECT_GT(Vector3::Dot(facing, along), 0.99f) << "the bike faces along the path";
    }
}

}  // namespace
