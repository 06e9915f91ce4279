/*
 * Instantiates the bike templates by name and checks what the player sees of them: meshes,
 * materials, wheels, shadow and scrape sparks. The look and mesh-sharing tests walk kParts, the
 * list of drawn nodes under a bike. The tests of moving parts set a pose or start an effect, run
 * frames so that the bike can react, and only then read the result, so that order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/models/ModelTestSupport.h"
#include "content/road/RoadBuilder.h"
#include "content/support/RoadSceneFixture.h"
#include "content/templates/MotorcycleTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace {

using ModelTests::At;
using ModelTests::MeshOf;
using ModelTests::RendererAt;
using Engine::Vector3;

using BikeModelsTest = ContentTests::RoadSceneTest;

// A drawn node of a bike: the child names that lead to it from the bike's root, and how many
// materials its renderer carries.
struct Part {
    std::vector<const char*> path;
    size_t materials;
};

const std::vector<Part> kParts = {
    {{"Graphics", "Model"}, 2},               // paint, then the lamps
    {{"Graphics", "Rider"}, 1},
    {{"Graphics", "FrontAxle", "Fork"}, 1},
    {{"Graphics", "FrontAxle", "Wheel"}, 1},
    {{"Graphics", "RearAxle", "Wheel"}, 1},
    {{"Shadow"}, 1},
};

// Each bike draws its body, rider, fork, wheels and shadow from meshes of its own; no drawn part has a collider,
// so nothing the game's physics asks about changes.
TEST_F(BikeModelsTest, EveryBikeHasItsOwnLookAndNoDrawnPartCollides) {
    // Holds copies of what the comparison needs, because each bike is destroyed before the next
    // one is made and the pairs are compared only at the end.
    struct Look { std::string name; Engine::Color color; Vector3 size; int32_t vertices; };
    std::vector<Look> looks;
    for (const char* name : Content::MotorcycleNames()) {
        SCOPED_TRACE(name);
        auto* bike = Engine::Resources::Instantiate(name);
        ASSERT_NE(bike, nullptr);
        for (const Part& part : kParts) {
            auto* renderer = RendererAt(bike, part.path);
            ASSERT_NE(renderer, nullptr) << part.path.back();
            auto* mesh = MeshOf(renderer);
            ASSERT_NE(mesh, nullptr);
            // A mesh can exist and still draw nothing, so it must have triangles too.
            EXPECT_GT(mesh->TriangleIndexCount(), 0);
            EXPECT_EQ(renderer->SharedMaterials().size(), part.materials);
            // Materials are matched to submeshes by index, so both counts must agree: the body
            // needs two submeshes, one for the paint and one for the lamps.
            EXPECT_EQ(mesh->SubMeshCount(), static_cast<int32_t>(part.materials));
        }
        // Walks the renderers of the whole bike and not just kParts, so a drawn node added
        // elsewhere is held to the same rule. Colliders on nodes that draw nothing remain allowed.
        for (auto* renderer : bike->GetComponentsInChildren<Engine::Renderer>(true))
            EXPECT_EQ(renderer->gameObject()->GetComponent<Engine::Collider>(), nullptr) << renderer->gameObject()->Name();
        auto* body = MeshOf(RendererAt(bike, {"Graphics", "Model"}));
        looks.push_back({name, ModelTests::MeanColor(*body), body->Bounds().Size(), static_cast<int32_t>(body->Vertices().size())});
        Engine::Object::DestroyImmediate(bike);
    }
    // Starting j after i compares each pair once and no bike with itself; five bikes would make
    // ten pairs.
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j) {
            SCOPED_TRACE(looks[i].name + " vs " + looks[j].name);
            const Engine::Color a = looks[i].color, b = looks[j].color;
            // The sum of the channel differences, without alpha. Mean colours (0.50, 0.40, 0.30)
            // and (0.51, 0.41, 0.30) are 0.02 apart and would fail the 0.03 limit.
            const float colorGap = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
            EXPECT_GT(colorGap, 0.03f);
            // Vertex count and size must differ as well, so a repainted copy of another bike's
            // body does not pass.
            EXPECT_NE(looks[i].vertices, looks[j].vertices);
            EXPECT_FALSE(looks[i].size == looks[j].size);
        }
}

// The pool of bikes a level builds shares one set of meshes per bike.
TEST_F(BikeModelsTest, TwoInstancesOfABikeShareEveryMesh) {
    auto* first = Engine::Resources::Instantiate("Bike_3");
    auto* second = Engine::Resources::Instantiate("Bike_3");
    auto* other = Engine::Resources::Instantiate("Bike_4");
    for (const Part& part : kParts) {
        SCOPED_TRACE(part.path.back());
        // Compares mesh pointers, so a second mesh with equal contents would fail.
        EXPECT_EQ(MeshOf(RendererAt(first, part.path)), MeshOf(RendererAt(second, part.path)));
        EXPECT_EQ(RendererAt(first, part.path)->SharedMaterials(), RendererAt(second, part.path)->SharedMaterials());
    }
    // Guards the checks above against passing merely because all bikes use one and the same body
    // mesh.
    EXPECT_NE(MeshOf(RendererAt(first, {"Graphics", "Model"})), MeshOf(RendererAt(other, {"Graphics", "Model"})));
}

// The wheels sit on the axles that lean with the body and steer, and turn as far as the wheel nodes the game
// spins; their middles stay where the wheel colliders turn.
TEST_F(BikeModelsTest, TheWheelsSpinAsTheirWheelNodesOnTheLeaningAxles) {
    auto* bike = Engine::Resources::Instantiate("Bike_2");
    ASSERT_NE(bike, nullptr);
    for (float spin : {0.0f, 35.0f, 170.0f, 300.0f}) {
        SCOPED_TRACE(spin);
        // The wheels get opposite angles so that an axle following the wrong wheel is noticed: at
        // 35 the two are 70 degrees apart. At 0 they agree, so that round checks only the rest
        // pose.
        At(bike, {"FrontWheel", "Visual"})->SetLocalRotation(Engine::Quaternion::Euler(spin, 0.0f, 0.0f));
        At(bike, {"RearWheel", "Visual"})->SetLocalRotation(Engine::Quaternion::Euler(-spin, 0.0f, 0.0f));
        // The test turns only the wheel nodes; the drawn wheels have to follow during this frame.
        Runner().RunFrames(1);
        for (const char* wheel : {"FrontWheel", "RearWheel"}) {
            SCOPED_TRACE(wheel);
            auto* visual = At(bike, {wheel, "Visual"});
            // Maps FrontWheel to FrontAxle and the other name to RearAxle. The std::string makes
            // this a comparison of text and not of pointers.
            auto* mesh = At(bike, {"Graphics", wheel == std::string("FrontWheel") ? "FrontAxle" : "RearAxle", "Wheel"});
            ASSERT_NE(mesh, nullptr);
            // The angle between the rotations is measured instead of comparing Euler values, as
            // 300 and -60 degrees are the same pose.
            EXPECT_LT(Engine::Quaternion::Angle(mesh->LocalRotation(), visual->LocalRotation()), 0.01f);
            const Vector3 center = mesh->Position(), mount = At(bike, {wheel})->Position();
            // 0.6 times 0.15 is 0.09, so the distance has to lie between 0.07 and 0.11.
            EXPECT_NEAR(Vector3::Distance(center, mount), 0.6f * 0.15f, 0.02f);  // the mount's lift over the wheel
        }
    }
}

// The shadow lies flat on the road under the bike whatever the bike's roll, and goes when no road is below.
TEST_F(BikeModelsTest, TheShadowLiesOnTheRoadUnderTheBike) {
    auto* road = Engine::GameObject::Create("Road");
    road->SetLayer(Content::Road::kRoadLayer);
    auto* surface = road->AddComponent<Engine::BoxCollider>();
    // A box 1 high centred at -0.5 has its top at y = 0, so the shadow's expected y of 0.03 is its
    // height above the road. With a width of 40 the road spans x from -20 to 20, which leaves the
    // row at x = 60 beside it.
    surface->SetCenter({0.0f, -0.5f, 0.0f});
    surface->SetSize({40.0f, 1.0f, 400.0f});
    struct Row { float x; float roll; bool overRoad; };
    for (Row row : {Row{0.0f, 0.0f, true}, Row{3.0f, 35.0f, true}, Row{-5.0f, -50.0f, true}, Row{60.0f, 0.0f, false}}) {
        SCOPED_TRACE(row.x);
        auto* bike = Engine::Resources::Instantiate("Bike_1");
        // Kinematic, so that gravity does not move the bike out of the pose set next while the
        // frame runs.
        bike->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        // The yaw of 20 degrees turns the bike off the world axes, so a shadow that ignored the
        // heading would fail the forward check.
        bike->transform()->SetPositionAndRotation({row.x, 0.4f, 10.0f}, Engine::Quaternion::Euler(0.0f, 20.0f, row.roll));
        // The test activates the node itself, so the renderer's enabled state is what tells road
        // from no road below.
        At(bike, {"Shadow"})->gameObject()->SetActive(true);
        Runner().RunFrames(1);
        auto* shadow = At(bike, {"Shadow"});
        auto* renderer = RendererAt(bike, {"Shadow"});
        EXPECT_EQ(renderer->Enabled(), row.overRoad);
        if (row.overRoad) {
            EXPECT_NEAR(shadow->Position().y, 0.03f, 0.005f);
            EXPECT_NEAR(shadow->Position().x, bike->transform()->Position().x, 0.01f);
            // For unit vectors a dot product of 1 means the same direction. A shadow that took
            // over a roll of 35 degrees would give about 0.82.
            EXPECT_NEAR(Vector3::Dot(shadow->Up(), Vector3::Up()), 1.0f, 1e-4f);
            Vector3 heading = bike->transform()->Forward();
            // Flattened and normalised again, so that the product with the shadow's forward
            // reaches 1 only when both point the same way along the road.
            heading.y = 0.0f;
            EXPECT_NEAR(Vector3::Dot(shadow->Forward(), heading.Normalized()), 1.0f, 1e-3f);
        }
        Engine::Object::DestroyImmediate(bike);
    }
}

// The scrape's sparks: a particle system of the bike, off until the game plays it, glowing orange, flying
// back from the bike.
TEST_F(BikeModelsTest, EveryBikeSparksBackwardInGlowingParticles) {
    for (const char* name : Content::MotorcycleNames()) {
        SCOPED_TRACE(name);
        auto* bike = Engine::Resources::Instantiate(name);
        // Keeps the bike from falling during the frames below, so the particles' spread comes from
        // their own flight.
        bike->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        auto* sparks = bike->GetComponent<Game::Scripts::Vehicles::SplinePlayerMotorcycle>()->_particleSystemHit;
        ASSERT_NE(sparks, nullptr);
        EXPECT_TRUE(sparks->transform()->IsChildOf(bike->transform()));
        EXPECT_EQ(sparks->gameObject()->GetComponent<Engine::Collider>(), nullptr);
        // Has to come before Play, as it checks the state the bike is created in.
        EXPECT_TRUE(sparks->IsStopped());
        auto* material = sparks->GetMaterial();
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->GetShader(), Engine::Shader::Find(Engine::Shader::kParticles));
        EXPECT_GT(material->GetFloat("_Additive"), 0.5f);
        sparks->Play();
        // Gives the system time to emit particles and let them travel before their bounds are
        // measured.
        Runner().RunFrames(10);
        // Fatal, because the bounds of a system without particles would say nothing about the
        // direction.
        ASSERT_GT(sparks->ParticleCount(), 0);
        const Vector3 from = sparks->transform()->Position();
        // The test does not turn the bike, so backward means lower z here. With the emitter at z =
        // 0.5, the centre of the particles must lie below 0.3.
        EXPECT_LT(sparks->WorldBounds().center.z, from.z - 0.2f);
        Engine::Object::DestroyImmediate(bike);
    }
}

}  // namespace
