/*
 * Checks the vehicle base class: its light state bits, the blinking of turn and emergency lights,
 * and gear shifts that wait in neutral. The fixture wires a vehicle to stub lights and a config,
 * and the tests drive it through its public calls, then step frames of fixed length, so a delay in
 * seconds becomes an exact count of frames. Expected results therefore depend on the frame time
 * and on the order of calls and steps. The last part reaches a vehicle with several bases through
 * its interfaces.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/vehicles/ISplinePlayerVehicle.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Vehicles::Vehicle;
using Game::Scripts::Vehicles::VehicleConfigBase;
using Game::Scripts::Vehicles::VehicleLight;
using Game::Scripts::Vehicles::VehicleLightType;

namespace {

// Being a Behaviour is enough: the vehicle lights a lamp by enabling the component, so Enabled()
// is the whole state a test reads.
class LightStub : public Behaviour {};

class TestVehicle : public Vehicle {
public:
    // Writes the mode field directly. The tests use 1 for a gearbox that engages gears and 0 for
    // one that is off.
    void SetMode(int32_t mode) { m_automaticGearboxMode = mode; }
};

using Type = VehicleLightType;

// A vehicle with one light of each kind ("Untyped" has type None), frames of 0.125 s and a blink half period of
// 0.5 s.
class VehicleTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tweens::Init(true, false, TweenLogLevel::Default);
        Runner().SetFrameTime(0.125f);
        // The scope lasts until SetUp returns, so the vehicle wakes with its config and its full
        // list of lights already in place.
        Application::BuildScope scope;
        auto* go = GameObject::Create("Vehicle");
        vehicle = go->AddComponent<TestVehicle>();
        vehicle->m_config = &config;
        const std::vector<std::pair<std::string, Type>> kinds = {
            {"Untyped", Type::None},      {"Left", Type::LeftTurn},     {"Right", Type::RightTurn},
            {"Emergency", Type::Emergency}, {"Brake", Type::Brake},     {"FrontClose", Type::FrontClose},
            {"FrontFar", Type::FrontFar}, {"BackTail", Type::BackTail},
        };
        for (const auto& [name, type] : kinds) {
            auto* light = GameObject::Create(name)->AddComponent<LightStub>();
            light->SetEnabled(true);  // the vehicle switches every light off when it is created
            lights[name] = light;
            vehicle->m_lights.push_back(VehicleLight{type, light});
        }
    }
    void TearDown() override {
        // Both flags are the reverse of those in SetUp, and the call comes before the base class
        // takes the engine down.
        Tweens::Init(false, true, TweenLogLevel::Default);
        EngineTest::TearDown();
    }

    std::map<std::string, bool> Flags() const {
        std::map<std::string, bool> flags;
        for (const auto& [name, light] : lights) flags[name] = light->Enabled();
        return flags;
    }
    // The names come out in map order, which is alphabetical, so expected lists must be sorted the
    // same way: "FrontFar" before "Left" before "Untyped".
    std::vector<std::string> On() const {
        std::vector<std::string> on;
        for (const auto& [name, light] : lights)
            if (light->Enabled()) on.push_back(name);
        return on;
    }
    // The lights that toggle over the next blink half period.
    std::vector<std::string> Blinking() {
        auto before = Flags();
        // Four frames of 0.125 s make one half period of 0.5 s, so a blinking light toggles once.
        // Over eight frames it would toggle twice and look as if it had never changed.
        Runner().RunFrames(4);
        std::vector<std::string> toggled;
        for (const auto& [name, light] : lights)
            if (light->Enabled() != before[name]) toggled.push_back(name);
        return toggled;
    }

    // The gear read after each of the next frames.
    std::vector<int> GearsOverFrames(int frames) {
        std::vector<int> gears;
        for (int i = 0; i < frames; ++i) {
            Runner().Step();
            gears.push_back(vehicle->currentGear());
        }
        return gears;
    }

    VehicleConfigBase config;
    TestVehicle* vehicle = nullptr;
    std::map<std::string, LightStub*> lights;
};

using Names = std::vector<std::string>;

TEST_F(VehicleTest, CreationSwitchesEveryLightOff) {
    EXPECT_EQ(On(), Names{});
    EXPECT_EQ(vehicle->m_LightState(), 0);
    EXPECT_EQ(vehicle->currentGear(), 0);
}

// The operations are member function pointers called in order on the same vehicle. The state is
// compared after the last one, and the blinking names must be in alphabetical order.
struct LightCase {
    std::string name;
    std::vector<void (Vehicle::*)()> operations;
    int32_t state;
    Names blinking;
};

TEST_F(VehicleTest, LightOperationsSetTheStateAndTheBlinkingLights) {
    // The state is a sum of bits: 1 left, 2 right, 4 brake, 8 front close. Emergency is 3, both
    // turn bits together, so switching off one side leaves the other bit set and the remaining
    // lights blinking. When a side already blinks, the call adds the missing side and the untyped
    // light, but not the light of type Emergency.
    const std::vector<LightCase> cases = {
        {"left", {&Vehicle::EnableLeftTurnLights}, 1, {"Left"}},
        {"right after left stops the left", {&Vehicle::EnableLeftTurnLights, &Vehicle::EnableRightTurnLights}, 2,
         {"Right"}},
        {"emergency from nothing", {&Vehicle::EnableEmergencyLights}, 3, {"Emergency", "Left", "Right", "Untyped"}},
        {"emergency adds the untyped and the side not yet blinking",
         {&Vehicle::EnableLeftTurnLights, &Vehicle::EnableEmergencyLights}, 3, {"Left", "Right", "Untyped"}},
        {"disabling emergency needs both bits",
         {&Vehicle::EnableLeftTurnLights, &Vehicle::DisableEmergencyLights}, 1, {"Left"}},
        {"disabling emergency stops it", {&Vehicle::EnableEmergencyLights, &Vehicle::DisableEmergencyLights}, 0, {}},
        {"disabling one side of emergency",
         {&Vehicle::EnableEmergencyLights, &Vehicle::DisableLeftTurnLights}, 2, {"Emergency", "Right", "Untyped"}},
        {"emergency again after one side went off",
         {&Vehicle::EnableEmergencyLights, &Vehicle::DisableLeftTurnLights, &Vehicle::EnableEmergencyLights}, 3,
         {"Emergency", "Left", "Right", "Untyped"}},
        // the untyped light joined twice must leave with the emergency lights
        {"emergency off after it was enabled twice",
         {&Vehicle::EnableEmergencyLights, &Vehicle::DisableLeftTurnLights, &Vehicle::EnableEmergencyLights,
          &Vehicle::DisableEmergencyLights},
         0, {}},
        {"front close", {&Vehicle::EnableFrontCloseLights}, 8, {}},
        {"brake", {&Vehicle::EnableBrakeLights}, 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto op : c.operations) (vehicle->*op)();
        EXPECT_EQ(vehicle->m_LightState(), c.state);
        EXPECT_EQ(Blinking(), c.blinking);
        // Disabling clears the state and ends the blinking, and the loop below puts out each light
        // directly, so no case inherits lights from the one before.
        vehicle->SetEnabled(false);
        vehicle->SetEnabled(true);
        for (auto& [name, light] : lights) light->SetEnabled(false);
    }
}

TEST_F(VehicleTest, BlinkingLightsStayInPhaseWhenMoreJoin) {
    vehicle->EnableLeftTurnLights();
    Runner().RunFrames(2);
    vehicle->EnableEmergencyLights();
    // Compares the lights now, after 0.5 s and after 1 s. Only equality matters: a light that
    // joined with its own phase would differ from the left one at one of these moments.
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(lights["Left"]->Enabled(), lights["Right"]->Enabled());
        EXPECT_EQ(lights["Left"]->Enabled(), lights["Untyped"]->Enabled());
        Runner().RunFrames(4);
    }
}

TEST_F(VehicleTest, ANewBlinkChainReplacesThePendingOne) {
    vehicle->EnableLeftTurnLights();  // on now, off at 0.5 s
    Runner().RunFrames(2);
    vehicle->EnableEmergencyLights();  // toggles now; the next step is a full half period later
    auto flags = Flags();
    // The emergency call came at 0.25 s, so three frames lead to 0.625 s, past the old step at 0.5
    // s but short of the new one at 0.75 s. The fourth frame reaches that one.
    Runner().RunFrames(3);
    EXPECT_EQ(Flags(), flags) << "the left chain's step at 0.5 s still ran";
    Runner().RunFrames(1);
    EXPECT_NE(Flags()["Left"], flags["Left"]);
}

struct LightTypeCase {
    std::string name;
    Type type;
    int32_t state;
    Names on;
};

TEST_F(VehicleTest, EnableLightTypeSwitchesTheLightsWithinTheBitsAndTheUntyped) {
    // The untyped light goes with each of these types. BackTail sets 17, which is 16 + 1, the
    // front far and left turn bits, so those lights come on while the BackTail light itself stays
    // off; EnableTailLights is the call that lights it.
    const std::vector<LightTypeCase> cases = {
        {"front close", Type::FrontClose, 8, {"FrontClose", "Untyped"}},
        {"front far", Type::FrontFar, 16, {"FrontFar", "Untyped"}},
        {"back tail starts the left blinking", Type::BackTail, 17, {"FrontFar", "Left", "Untyped"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vehicle->EnableLightType(c.type);
        EXPECT_EQ(vehicle->m_LightState(), c.state);
        EXPECT_EQ(On(), c.on);
        vehicle->DisableLightType(c.type);
        EXPECT_EQ(vehicle->m_LightState(), 0);
        EXPECT_EQ(On(), Names{});
    }
}

TEST_F(VehicleTest, DisablingTheVehicleClearsTheStateButKeepsTheTailLights) {
    vehicle->EnableTailLights();
    vehicle->EnableLeftTurnLights();
    vehicle->EnableFrontCloseLights();
    vehicle->EnableBrakeLights();
    vehicle->SetEnabled(false);
    // The state reads 0 although the tail light is still on, so it can't be used to tell whether
    // the tail light is lit. DisableTailLights still works on the disabled vehicle.
    EXPECT_EQ(vehicle->m_LightState(), 0);
    EXPECT_EQ(On(), Names{"BackTail"});
    Runner().RunFrames(8);
    EXPECT_EQ(On(), Names{"BackTail"}) << "nothing blinks after the vehicle is disabled";
    vehicle->DisableTailLights();
    EXPECT_EQ(On(), Names{});
}

TEST_F(VehicleTest, BrakeLightsFollowTheBrakeAboveOneHundredth) {
    // The limit itself counts as not braking: 0.01 leaves the light off. The values alternate
    // between on and off so that each call has to change both the light and bit 4, while brake()
    // returns the value as given.
    const std::vector<std::pair<float, bool>> cases = {{0.02f, true}, {0.01f, false}, {1.0f, true}, {0.0f, false}};
    for (const auto& [brake, on] : cases) {
        SCOPED_TRACE(brake);
        vehicle->SetBrake(brake);
        EXPECT_EQ(vehicle->brake(), brake);
        EXPECT_EQ(lights["Brake"]->Enabled(), on);
        EXPECT_EQ((vehicle->m_LightState() & 4) != 0, on);
    }
}

// ---- Gears ----

TEST_F(VehicleTest, AShiftPassesThroughNeutralForTheShiftDelay) {
    struct Case {
        float delay;
        std::vector<int> gears;
    };
    // 0.125 s frames: the request's own frame counts, so 0.5 s engage on the fourth frame after it
    const std::vector<Case> cases = {{0.5f, {0, 0, 0, 1, 1}}, {0.25f, {0, 1, 1}}, {0.0f, {1, 1}}};
    vehicle->SetMode(1);
    Runner().Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        // Set before the request, since the delay is read through the shared config. Even with a
        // delay of 0 the gear is neutral right after the call and engages on the next frame.
        config.m_shiftDelay = c.delay;
        vehicle->ShiftGear(1);
        EXPECT_EQ(vehicle->currentGear(), 0) << "neutral at once";
        EXPECT_TRUE(vehicle->isGearShifting());
        EXPECT_EQ(GearsOverFrames(static_cast<int>(c.gears.size())), c.gears);
        EXPECT_FALSE(vehicle->isGearShifting());
        vehicle->ShiftGear(0);
        // Five frames are 0.625 s, longer than the longest delay of 0.5 s, so the shift back to
        // neutral has ended before the next case begins.
        Runner().RunFrames(5);
    }
}

TEST_F(VehicleTest, ShiftingToTheCurrentGearStartsNothing) {
    vehicle->SetMode(1);
    vehicle->ShiftGear(0);
    EXPECT_FALSE(vehicle->isGearShifting());
}

TEST_F(VehicleTest, ASecondRequestRestartsTheWaitAndKeepsOnlyItsGear) {
    vehicle->SetMode(1);
    Runner().Step();
    vehicle->ShiftGear(1);
    Runner().RunFrames(2);
    vehicle->ShiftGear(2);
    // The first request would have engaged gear 1 on the second of these frames. Instead the wait
    // starts over and gear 2 arrives on the fourth, as after a single request with a delay of 0.5
    // s.
    EXPECT_EQ(GearsOverFrames(5), (std::vector<int>{0, 0, 0, 2, 2}));
}

TEST_F(VehicleTest, AShiftCompletingWithTheGearboxOffStaysInNeutral) {
    vehicle->SetMode(0);
    Runner().Step();
    vehicle->ShiftGear(3);
    // Six frames are 0.75 s, enough for the wait to run out. The shift ends, so the shifting flag
    // clears, but gear 3 is not engaged.
    Runner().RunFrames(6);
    EXPECT_EQ(vehicle->currentGear(), 0);
    EXPECT_FALSE(vehicle->isGearShifting());
}

}  // namespace

namespace {

// The shape of the player's motorcycle: the base plus the spline contract, with one IVehicle between them.
class PathVehicle : public Vehicle, public Game::Scripts::Vehicles::ISplinePlayerVehicle {
public:
    // These overrides mostly return null, zero or nothing, just enough to make the class concrete.
    // The rpm has a value of its own so that a call through an interface can be told from the
    // base's result.
    Engine::Event<Engine::Vector3>& crushed() override { return m_crushed; }
    Engine::Event<>& reinitialized() override { return m_reinitialized; }
    Game::Scripts::Rider::RiderCuller* RiderCuller() const override { return nullptr; }
    float PassedDistanceMeters() const override { return 0.0f; }
    Game::Scripts::Rider::RiderAnimationController* RiderAnimationController() const override { return nullptr; }
    bool MoveInForwardDir() const override { return true; }
    Engine::VertexPath* path() const override { return nullptr; }
    void SetPath(Engine::VertexPath*) override {}
    const Engine::PathPoint& closestPoint() const override { return m_point; }
    Game::Scripts::Vehicles::SplinePlayerMotorcycle* splinePlayerMotorcycle() override { return nullptr; }
    void SamplePath() override {}
    void SamplePath(Engine::VertexPath*) override {}
    void Teleport(float) override {}
    void Teleport(Engine::VertexPath*, float) override {}
    void SetAutomaticGearboxMode(int32_t mode) override { m_automaticGearboxMode = mode; }
    void Reinitialize() override {}
    void Signal(bool) override {}
    Engine::Rigidbody* rigidbody() const override { return nullptr; }
    Engine::Vector3 velocity() const override { return {}; }
    void UpdatePhysics(float) override {}
    float rpm() const override { return 4200.0f; }

private:
    Engine::Event<Engine::Vector3> m_crushed;
    Engine::Event<> m_reinitialized;
    Engine::PathPoint m_point;
};

TEST_F(VehicleTest, APathVehicleIsReachedThroughEachInterface) {
    using namespace Game::Scripts::Vehicles;
    auto* go = GameObject::Create("Bike");
    auto* bike = go->AddComponent<PathVehicle>();
    IVehicle* asVehicle = go->GetComponent<IVehicle>();
    // With several bases an interface can sit at a different address from the object itself, so
    // the lookup has to return the adjusted pointer, the same one static_cast gives.
    ASSERT_EQ(asVehicle, static_cast<IVehicle*>(bike));
    EXPECT_EQ(go->GetComponent<IPhysicsVehicle>(), static_cast<IPhysicsVehicle*>(bike));
    EXPECT_EQ(asVehicle->gameObject(), go);
    EXPECT_EQ(asVehicle->rpm(), 4200.0f) << "the subclass overrides the base's 0";
    // Written through the interface and read through the concrete type, which shows that both
    // reach the same vehicle state.
    asVehicle->SetGas(0.75f);
    EXPECT_EQ(bike->gas(), 0.75f);
    asVehicle->SetEnabled(false);
    EXPECT_FALSE(bike->Enabled());
}

}  // namespace
