/*
 * Three fixture tests instantiate traffic cars by resource name and check what is drawn of them:
 * the body mesh, the paints and the lamps. A table from light type to child node name ties each
 * light of a vehicle to the lamp renderer under "Model". The first two tests inspect cars just
 * after they are instantiated; the third switches lights on, runs frames and compares lamp and
 * light in each of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/models/CarModels.h"
#include "content/models/LampVisual.h"
#include "content/models/ModelTestSupport.h"
#include "content/support/RoadSceneFixture.h"
#include "content/templates/TrafficTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/traffic/BotController.h"
#include "game/traffic/TrafficVehicle.h"

namespace {

using Engine::Vector3;
using Game::Scripts::Traffic::BotController;
using Game::Scripts::Traffic::TrafficVehicle;
using Game::Scripts::Vehicles::VehicleLightType;
using ModelTests::MeshOf;
using ModelTests::RendererAt;

using CarModelsTest = ContentTests::RoadSceneTest;

// Read with at(), so a light of a type that has no entry here throws and fails the test instead of
// slipping through.
const std::map<VehicleLightType, const char*> kLampNodes = {
    {VehicleLightType::FrontClose, "Lamp_FrontClose"}, {VehicleLightType::FrontFar, "Lamp_FrontFar"},
    {VehicleLightType::BackTail, "Lamp_BackTail"},     {VehicleLightType::Brake, "Lamp_Brake"},
    {VehicleLightType::LeftTurn, "Lamp_LeftTurn"},     {VehicleLightType::RightTurn, "Lamp_RightTurn"},
};

// Measures to the closest vertex, not to the surface, so a point over the middle of a large
// triangle can come out farther than the real gap. A mesh without vertices gives infinity, which
// fails an upper limit.
float NearestVertex(const Engine::Mesh& mesh, const Vector3& point) {
    float best = std::numeric_limits<float>::infinity();
    for (const Vector3& v : mesh.Vertices()) best = std::min(best, Vector3::Distance(v, point));
    return best;
}

// Every kind's body is one of the pool's renderers; each light type has a lamp mesh at that type's lights,
// dark until a light goes on; nothing drawn carries a collider.
TEST_F(CarModelsTest, EveryCarKindHasItsBodyInThePoolAndALampAtEveryLight) {
    std::vector<Vector3> sizes;
    for (const char* name : Content::TrafficCarNames()) {
        SCOPED_TRACE(name);
        auto* car = Engine::Resources::Instantiate(name);
        ASSERT_NE(car, nullptr);
        auto* body = RendererAt(car, {"Model"});
        ASSERT_NE(body, nullptr);
        ASSERT_NE(MeshOf(body), nullptr);
        EXPECT_GT(MeshOf(body)->TriangleIndexCount(), 0);
        auto* bot = car->GetComponent<BotController>();
        ASSERT_NE(bot, nullptr);
        // The bot must hold this very renderer, not just one with an equal mesh. The lamp test
        // below relies on the link when it expects SetState(false) to hide the body.
        EXPECT_TRUE(std::any_of(bot->m_renderers.begin(), bot->m_renderers.end(),
                                [&](const auto& r) { return r.Get() == body; }));
        sizes.push_back(MeshOf(body)->Bounds().Size());

        for (const auto& light : car->GetComponent<TrafficVehicle>()->Lights()) {
            auto* lamp = RendererAt(car, {"Model", kLampNodes.at(light.type)});
            ASSERT_NE(lamp, nullptr) << kLampNodes.at(light.type);
            // Nothing has switched a light on yet, so this is the state a new car starts in.
            EXPECT_FALSE(lamp->Enabled());
            // The light's position is brought into the car's space, while the lamp's vertices are
            // used as stored. The two can be compared only while the lamp node sits at the car's
            // origin, unturned and unscaled.
            const Vector3 node = car->transform()->InverseTransformPoint(light.light->transform()->Position());
            EXPECT_LT(NearestVertex(*MeshOf(lamp), node), 0.35f) << kLampNodes.at(light.type);
        }
        // Looks at the renderer's own object only, so colliders on other nodes of the car are
        // allowed.
        for (auto* renderer : car->GetComponentsInChildren<Engine::Renderer>(true))
            EXPECT_EQ(renderer->gameObject()->GetComponent<Engine::Collider>(), nullptr) << renderer->gameObject()->Name();
    }
    // Compares each pair of kinds once; equal sizes would mean two kinds look to be the same body.
    // The numbers in the message are positions in TrafficCarNames().
    for (size_t i = 0; i < sizes.size(); ++i)
        for (size_t j = i + 1; j < sizes.size(); ++j) EXPECT_FALSE(sizes[i] == sizes[j]) << i << " vs " << j;
}

// Cars of a kind take its paints in turn, each paint one shared mesh, and all share the lamp meshes.
TEST_F(CarModelsTest, CarsOfAKindTakeItsPaintsInTurnFromSharedMeshes) {
    // The paint count is asked for by style but cars are made by name, so both are needed for a
    // kind.
    const std::map<std::string, Content::Models::CarStyle> kinds = {
        {"Traffic_Hatchback", Content::Models::CarStyle::Hatchback}, {"Traffic_Sedan", Content::Models::CarStyle::Sedan},
        {"Traffic_SUV", Content::Models::CarStyle::SUV},             {"Traffic_Van", Content::Models::CarStyle::Van},
        {"Traffic_Truck", Content::Models::CarStyle::Truck},
    };
    for (const auto& [name, style] : kinds) {
        SCOPED_TRACE(name);
        const int32_t paints = Content::Models::CarPaintCount(style);
        ASSERT_GE(paints, 3);
        std::vector<Engine::GameObject*> cars;
        // One car more than there are paints: with 3 paints, cars 0 to 2 take one each and car 3
        // comes round to the paint of car 0.
        for (int32_t i = 0; i <= paints; ++i) cars.push_back(Engine::Resources::Instantiate(name));
        std::set<const Engine::Mesh*> bodies;
        std::vector<Engine::Color> colors;
        for (int32_t i = 0; i < paints; ++i) {
            const Engine::Mesh* mesh = MeshOf(RendererAt(cars[i], {"Model"}));
            // The insert succeeds only for a mesh not met before, so colors gets one entry per
            // distinct mesh. A paint that comes up twice shows as too small a set below, not as
            // two equal colours.
            if (bodies.insert(mesh).second) colors.push_back(ModelTests::MeanColor(*mesh));
        }
        EXPECT_EQ(bodies.size(), static_cast<size_t>(paints));
        // Cars are compared with each other and not with a fixed paint, so it does not matter
        // which paint car 0 starts with.
        EXPECT_EQ(MeshOf(RendererAt(cars[paints], {"Model"})), MeshOf(RendererAt(cars[0], {"Model"})));
        // Separate meshes could still be painted alike, which the count of meshes would not show.
        for (size_t i = 0; i < colors.size(); ++i)
            for (size_t j = i + 1; j < colors.size(); ++j)
                EXPECT_FALSE(colors[i] == colors[j]) << i << " vs " << j;
        for (const char* lamp : {"Lamp_FrontClose", "Lamp_Brake", "Lamp_LeftTurn"})
            EXPECT_EQ(MeshOf(RendererAt(cars[1], {"Model", lamp})), MeshOf(RendererAt(cars[0], {"Model", lamp})));
        // Cars 0 and 1 differ in paint yet have the same materials, because the paint is in the
        // vertex colours of the mesh.
        EXPECT_EQ(RendererAt(cars[1], {"Model"})->SharedMaterials(), RendererAt(cars[0], {"Model"})->SharedMaterials());
    }
}

// The lamps glow exactly while their lights are on, frame by frame: steady, blinking in both phases, and all
// dark once the car goes back to the pool.
TEST_F(CarModelsTest, LampsGlowExactlyWhileTheirLightsAreOn) {
    // One way of switching lights and what must be seen afterwards. A light type in neither set
    // has to stay dark for the whole run.
    struct Row {
        const char* name;
        std::function<void(TrafficVehicle&, BotController&)> act;
        // On in every frame watched.
        std::set<VehicleLightType> steady;
        // Seen both on and off during the run.
        std::set<VehicleLightType> blinking;
        bool pooled = false;  // the body hidden too
    };
    // The two brake rows put the point where the brake lamp comes on somewhere between 0.01 and 1.
    // The hazard row expects both turn types to blink with no steady light.
    const std::vector<Row> rows = {
        {"nothing", [](TrafficVehicle&, BotController&) {}, {}, {}},
        {"headlights", [](TrafficVehicle& v, BotController&) { v.EnableFrontCloseLights(); }, {VehicleLightType::FrontClose}, {}},
        {"tail lights", [](TrafficVehicle& v, BotController&) { v.EnableTailLights(); }, {VehicleLightType::BackTail}, {}},
        {"braking", [](TrafficVehicle& v, BotController&) { v.SetBrake(1.0f); }, {VehicleLightType::Brake}, {}},
        {"a touch of brake", [](TrafficVehicle& v, BotController&) { v.SetBrake(0.01f); }, {}, {}},
        {"left turn", [](TrafficVehicle& v, BotController&) { v.EnableLeftTurnLights(); }, {}, {VehicleLightType::LeftTurn}},
        {"right turn", [](TrafficVehicle& v, BotController&) { v.EnableRightTurnLights(); }, {}, {VehicleLightType::RightTurn}},
        {"hazards", [](TrafficVehicle& v, BotController&) { v.EnableEmergencyLights(); }, {},
         {VehicleLightType::LeftTurn, VehicleLightType::RightTurn}},
        {"turn then pooled",
         [](TrafficVehicle& v, BotController& bot) {
             // Lights go on before the car is pooled, so the empty sets of this row show that
             // SetState(false) puts them out.
             v.EnableFrontCloseLights();
             v.EnableLeftTurnLights();
             bot.SetState(false);
         },
         {}, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* car = Engine::Resources::Instantiate("Traffic_Sedan");
        ASSERT_NE(car, nullptr);
        auto* vehicle = car->GetComponent<TrafficVehicle>();
        auto* bot = car->GetComponent<BotController>();
        // The car lives through one frame before act, so the lights are switched on a car that is
        // already running.
        Runner().RunFrames(1);
        row.act(*vehicle, *bot);
        // Gathers the states each type was seen in: {true} is steady, {false} is dark and both
        // together mean it blinked.
        std::map<VehicleLightType, std::set<bool>> seen;
        for (int frame = 0; frame < 150; ++frame) {  // 3 s: several blink periods
            Runner().RunFrames(1);
            // Lights of one type share one lamp, so comparing each of them with it also demands
            // that they agree within a frame.
            for (const auto& light : vehicle->Lights()) {
                auto* lamp = RendererAt(car, {"Model", kLampNodes.at(light.type)});
                const bool on = light.light->Enabled();
                ASSERT_EQ(lamp->Enabled(), on) << kLampNodes.at(light.type) << " at frame " << frame;
                seen[light.type].insert(on);
            }
        }
        for (const auto& [type, states] : seen) {
            SCOPED_TRACE(kLampNodes.at(type));
            if (row.steady.count(type))
                EXPECT_EQ(states, (std::set<bool>{true}));
            else if (row.blinking.count(type))
                EXPECT_EQ(states, (std::set<bool>{false, true}));
            else
                EXPECT_EQ(states, (std::set<bool>{false}));
        }
        EXPECT_EQ(RendererAt(car, {"Model"})->Enabled(), !row.pooled);
        // Destroyed at once, so the car does not run along in the frames of the next row.
        Engine::Object::DestroyImmediate(car);
    }
}

}  // namespace
