/*
 * Checks what the render pipeline asks of its backend, using a NullRenderBackend that keeps a
 * record of each call. A test builds a scene with the Make helpers, runs one engine frame through
 * Frame and reads the records back by kind, by mesh name or as a sequence. The records cover the
 * latest frame only, which is why tests can call Frame repeatedly and still index from 0. The
 * scene, the settings and the backend are global state, so SetUp installs the backend, TearDown
 * removes it and loops over cases reset the engine between rounds.
 */
#include "engine/render/RenderPipeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/debug/Gizmos.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Kind = NullRenderRecord::Kind;

namespace {

// A unit cube's corners with one triangle per submesh (what is drawn matters here, not its shape).
std::shared_ptr<Mesh> CubeMesh(const std::string& name, int32_t submeshes = 1) {
    auto mesh = std::make_shared<Mesh>(name);
    std::vector<Vector3> v;
    // The three low bits of i choose the side on x, y and z: 5 is binary 101 and gives (0.5, -0.5,
    // 0.5). The cube therefore reaches 0.5 from its position, which the culling and light
    // distances below count on.
    for (int32_t i = 0; i < 8; ++i) v.push_back({(i & 1) - 0.5f, (i >> 1 & 1) - 0.5f, (i >> 2 & 1) - 0.5f});
    mesh->SetVertices(v);
    mesh->SetSubMeshCount(submeshes);
    // Vertices and submesh count come first, since triangles are checked against both. The last
    // index is 2 + s, so the eight corners allow at most six submeshes.
    for (int32_t s = 0; s < submeshes; ++s) mesh->SetTriangles({0, 1, 2 + s}, s);
    return mesh;
}

class RenderPipelineTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto backend = std::make_unique<NullRenderBackend>();
        // The raw pointer is taken before the move hands ownership to the pipeline. It stays
        // usable until TearDown, and tests also read it after ResetEngine, so a reset must leave
        // this backend in place.
        null = backend.get();
        RenderPipeline::SetBackend(std::move(backend));
        lit = Material::Create(Shader::kLit);
    }
    void TearDown() override {
        // Removes the backend before the base class tears the engine down; null must not be used
        // after this.
        RenderPipeline::SetBackend(nullptr);
        EngineTest::TearDown();
    }

    // At the origin looking along +Z, 60 degrees, 0.3 .. 1000.
    Camera* MakeCamera(const std::string& name, float depth = 0.0f) {
        auto* c = GameObject::Create(name)->AddComponent<Camera>();
        c->SetDepth(depth);
        return c;
    }
    MeshRenderer* MakeRenderer(const std::string& name, const Vector3& position,
                               std::shared_ptr<Material> material = nullptr, int32_t submeshes = 1) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        // The mesh carries the object's name, because the records tell draws apart by mesh name.
        go->AddComponent<MeshFilter>()->SetSharedMesh(CubeMesh(name, submeshes));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(material ? std::move(material) : lit);
        return r;
    }
    Light* MakeLight(const std::string& name, LightType type, const Vector3& position, float range = 10.0f) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* l = go->AddComponent<Light>();
        l->SetType(type);
        l->SetRange(range);
        return l;
    }
    void Frame() { Runner().RunFrames(1); }
    // Gives one name per draw in the order of the calls, so a mesh with several submeshes appears
    // several times.
    std::vector<std::string> Drawn(Kind kind = Kind::Draw) const {
        std::vector<std::string> names;
        for (const auto& r : null->RecordsOf(kind)) names.push_back(r.MeshName());
        return names;
    }
    std::vector<Kind> Kinds() const {
        std::vector<Kind> kinds;
        for (const auto& r : null->Records()) kinds.push_back(r.kind);
        return kinds;
    }

    NullRenderBackend* null = nullptr;
    std::shared_ptr<Material> lit;
};

}  // namespace

TEST_F(RenderPipelineTest, AFrameCallsTheBackendInOrder) {
    MakeCamera("cam");
    MakeRenderer("box", {0, 0, 10});
    Frame();
    // No shadow pass and no lines appear, as the scene has no sun and gizmos are off. The
    // interface part comes once, after the views.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::BeginFrame, Kind::BeginView, Kind::SetLighting, Kind::Draw,
                                          Kind::DrawSky, Kind::EndView, Kind::BeginUI, Kind::EndFrame}));
    EXPECT_EQ(null->Records().front().viewport, (PixelRect{0, 0, Platform::ScreenWidth(), Platform::ScreenHeight()}));
}

TEST_F(RenderPipelineTest, CamerasDrawInDepthOrderEachIntoItsTarget) {
    RenderTexture mirror(256, 128);
    Camera* back = MakeCamera("back", -1.0f);
    Camera* front = MakeCamera("front", 2.0f);
    Camera* texture = MakeCamera("texture", 1.0f);
    texture->SetTargetTexture(&mirror);
    // The right half of a 256 by 128 texture is the pixel rectangle from x 128, 128 wide and 128
    // high, hence the aspect of 1.
    texture->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    MakeCamera("tie", 2.0f);  // after "front": equal depths keep the enabling order
    // The rectangle starts beyond the right edge, so no view is begun for this camera and it is
    // left out of the camera count: five exist, four are counted.
    MakeCamera("off the screen", 1.5f)->SetRect({1.5f, 0.0f, 1.0f, 1.0f});  // nothing to draw into
    // The x positions identify the cameras in the records; "tie" stays at 0. By depth the order is
    // back (1), texture (3), front (2), tie (0).
    back->transform()->SetPosition({1, 0, 0});
    front->transform()->SetPosition({2, 0, 0});
    texture->transform()->SetPosition({3, 0, 0});
    Frame();
    const auto views = null->RecordsOf(Kind::BeginView);
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(views[0].position.x, 1.0f);
    EXPECT_EQ(views[1].position.x, 3.0f);
    EXPECT_EQ(views[1].target, &mirror);
    EXPECT_EQ(views[1].viewport, (PixelRect{128, 0, 128, 128}));
    EXPECT_FLOAT_EQ(texture->Aspect(), 1.0f);
    EXPECT_EQ(views[2].position.x, 2.0f);
    EXPECT_EQ(views[2].target, nullptr);
    EXPECT_EQ(views[3].position.x, 0.0f);
    EXPECT_EQ(RenderPipeline::LastFrameStats().cameras, 4);
}

TEST_F(RenderPipelineTest, ClearFlagsChooseTheClearsAndTheSky) {
    struct Case { CameraClearFlags flags; bool color; bool depth; bool sky; };
    for (Case c : {Case{CameraClearFlags::Skybox, true, true, true}, Case{CameraClearFlags::SolidColor, true, true, false},
                   Case{CameraClearFlags::Depth, false, true, false}, Case{CameraClearFlags::Nothing, false, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        MakeCamera("cam")->SetClearFlags(c.flags);
        Frame();
        const auto views = null->RecordsOf(Kind::BeginView);
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0].clearColor, c.color);
        EXPECT_EQ(views[0].clearDepth, c.depth);
        EXPECT_EQ(null->RecordsOf(Kind::DrawSky).size(), c.sky ? 1u : 0u);
        ResetEngine();
    }
}

TEST_F(RenderPipelineTest, RenderListenersStillRunAroundEachCameraAndMayDisableOthers) {
    Camera* a = MakeCamera("a", 0.0f);
    Camera* b = MakeCamera("b", 1.0f);
    std::vector<std::string> events;
    Camera::onPreRender() += [&](Camera* c) {
        // The count of begun views shows when the listener runs: 0 means that it is called before
        // the view of its own camera begins.
        events.push_back("pre " + c->Name() + " views " + std::to_string(null->RecordsOf(Kind::BeginView).size()));
        // Camera b is switched off while the frame is already being rendered. It must then be
        // skipped completely, without listener calls or a view.
        if (c == a) b->SetEnabled(false);
    };
    Camera::onPostRender() += [&](Camera* c) { events.push_back("post " + c->Name()); };
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"pre a views 0", "post a"}));
    EXPECT_EQ(null->RecordsOf(Kind::BeginView).size(), 1u);
}

TEST_F(RenderPipelineTest, RenderersOutsideTheFrustumOrTheCullingMaskAreCulled) {
    struct Case { const char* name; Vector3 position; int32_t layer; bool drawn; };
    // At z = 10 the view reaches 10 * tan(30°) = 5.77 up and down. The cube at x = -10.5 extends
    // to -10, inside the plane at -10.26, so it is drawn although its centre is outside. At the
    // near end a cube at 0.2 reaches 0.7, past 0.3; at the far end one at 1000.2 starts at 999.7.
    const Case cases[] = {
        {"inside", {0, 0, 10}, 0, true},
        {"behind", {0, 0, -5}, 0, false},
        {"left", {-30, 0, 10}, 0, false},
        {"right", {30, 0, 10}, 0, false},
        {"below", {0, -20, 10}, 0, false},
        {"above", {0, 20, 10}, 0, false},
        {"beyond far", {0, 0, 1002}, 0, false},
        {"straddling near", {0, 0, 0.2f}, 0, true},
        {"straddling left", {-10.5f, 0, 10}, 0, true},  // the plane is at x = -10.26 there
        {"straddling far", {0, 0, 1000.2f}, 0, true},
        {"masked layer", {0, 0, 10}, 5, false},
    };
    Camera* cam = MakeCamera("cam");
    // Clears bit 5 only, so the camera sees all layers except the one used by the last case.
    cam->SetCullingMask(~(1 << 5));
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases) {
        renderers.push_back(MakeRenderer(c.name, c.position));
        renderers.back()->gameObject()->SetLayer(c.layer);
    }
    Frame();
    const auto drawn = Drawn();
    int32_t expectedVisible = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(std::find(drawn.begin(), drawn.end(), cases[i].name) != drawn.end(), cases[i].drawn);
        EXPECT_EQ(renderers[i]->IsVisible(), cases[i].drawn);
        expectedVisible += cases[i].drawn ? 1 : 0;
    }
    EXPECT_EQ(RenderPipeline::LastFrameStats().visibleRenderers, expectedVisible);
    // Renderers rejected by the layer mask count as culled too: of eleven, four are visible and
    // seven culled.
    EXPECT_EQ(RenderPipeline::LastFrameStats().culledRenderers, static_cast<int32_t>(std::size(cases)) - expectedVisible);

    // Moved into view: the cached bounds follow the transform.
    renderers[1]->transform()->SetPosition({0, 0, 20});
    // This renderer is still in front of the camera, but with no camera running, its visible flag
    // from the frame before must be cleared.
    cam->SetEnabled(false);
    Frame();
    EXPECT_FALSE(renderers[0]->IsVisible());  // no camera drew it this frame
    cam->SetEnabled(true);
    Frame();
    EXPECT_TRUE(renderers[1]->IsVisible());
}

TEST_F(RenderPipelineTest, OpaqueFrontToBackThenSkyThenTransparentBackToFront) {
    MakeCamera("cam");
    auto glass = Material::Create(Shader::kTransparent);
    auto other = Material::Create(Shader::kLit);
    MakeRenderer("far", {0, 0, 30});
    MakeRenderer("near", {0, 0, 5});
    // The three ties lie at the same distance, the root of 9 + 225, about 15.3, so only the
    // material can decide their order.
    MakeRenderer("tie other", {3, 0, 15}, other);
    MakeRenderer("tie lit", {-3, 0, 15});
    MakeRenderer("tie other 2", {0, 3, 15}, other);
    MakeRenderer("glass near", {0, 0, 6}, glass);
    MakeRenderer("glass far", {0, 0, 40}, glass);
    MeshRenderer* overlay = MakeRenderer("glass sorted late", {0, 0, 50}, glass);
    // Being farthest, it would be drawn first among the transparent ones; the sorting order
    // outranks distance and puts it last.
    overlay->SetSortingOrder(1);
    Frame();
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 8u);
    EXPECT_EQ(drawn[0], "near");
    // Equal distances: drawn next to the others of their material.
    const auto draws = null->RecordsOf(Kind::Draw);
    // Draws 1 to 3 are the ties, two with this material and one with lit. If equal materials are
    // kept together, the middle one must be this material and the outer two must differ; which
    // group comes first is left open.
    EXPECT_EQ(draws[2].material, other.get());
    EXPECT_NE(draws[1].material, draws[3].material);
    EXPECT_EQ(drawn[4], "far");
    EXPECT_EQ((std::vector<std::string>(drawn.begin() + 5, drawn.end())),
              (std::vector<std::string>{"glass far", "glass near", "glass sorted late"}));
    const auto kinds = Kinds();
    const auto sky = std::find(kinds.begin(), kinds.end(), Kind::DrawSky) - kinds.begin();
    const auto firstGlass = std::find(kinds.begin() + sky, kinds.end(), Kind::Draw) - kinds.begin();
    // The two near and far boxes and the three ties come before the sky, and the glass after it.
    EXPECT_EQ(std::count(kinds.begin(), kinds.begin() + sky, Kind::Draw), 5);
    EXPECT_GT(firstGlass, sky);
}

TEST_F(RenderPipelineTest, EachSubmeshDrawsWithItsMaterialAndTheLastRepeats) {
    MakeCamera("cam");
    auto red = Material::Create(Shader::kLit, Color::Red());
    MeshRenderer* r = MakeRenderer("parts", {0, 0, 10}, nullptr, 3);
    r->SetSharedMaterials({lit, red});
    // An empty material list means no draw at all, so it adds nothing to the three draws expected
    // below.
    MakeRenderer("no material", {0, 0, 10})->SetSharedMaterials({});
    Frame();
    const auto draws = null->RecordsOf(Kind::Draw);
    ASSERT_EQ(draws.size(), 3u);
    std::vector<std::pair<int32_t, const Material*>> got;
    for (const auto& d : draws) got.push_back({d.submesh, d.material});
    // Sorting by submesh makes the comparison independent of the draw order. The submesh numbers
    // differ, so the pointers never decide.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, const Material*>>{{0, lit.get()}, {1, red.get()}, {2, red.get()}}));
    EXPECT_EQ(RenderPipeline::LastFrameStats().triangles, 3);
    EXPECT_EQ(RenderPipeline::LastFrameStats().drawCalls, 3);
}

TEST_F(RenderPipelineTest, TheNearestLightsInViewLightTheViewAndMasksNameThoseReachingARenderer) {
    MakeCamera("cam");
    // Ten lights in view along +Z, one out of view (nearer than all of them).
    std::vector<Light*> lights;
    for (int32_t i = 0; i < 10; ++i) lights.push_back(MakeLight("L" + std::to_string(i), LightType::Point, {0, 0, 5.0f + 10.0f * i}, 5.0f));
    MakeLight("behind", LightType::Point, {0, 0, -10}, 4.0f);
    // It is nearer than the other lights in view, but at zero intensity it must not take up a
    // place in the list.
    MakeLight("dark", LightType::Point, {0, 0, 1}, 4.0f)->SetIntensity(0.0f);
    // In view but farther than the ten point lights, so it is cut while they fill the list and
    // appears only in the second frame.
    Light* spot = MakeLight("spot", LightType::Spot, {0, 2, 200}, 3.0f);
    spot->SetSpotAngle(45.0f);
    // Of two directional lights the brighter becomes the sun. The other must not show up among the
    // listed lights either.
    Light* dim = MakeLight("dim sun", LightType::Directional, {0, 0, 0});
    dim->SetIntensity(0.5f);
    Light* sun = MakeLight("sun", LightType::Directional, {0, 0, 0});
    sun->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    sun->SetIntensity(2.0f);
    MakeRenderer("by L0 and L1", {0, 0, 10});  // 4.5 from the cube's faces, in their range of 5
    // The spot light is the closest, 20 units away with a range of 3, so no light reaches this
    // cube and its mask is 0.
    MakeRenderer("by none", {20, 0, 200});
    Frame();
    ASSERT_EQ(null->Lightings().size(), 1u);
    const LightingSetup& lighting = null->Lightings()[0];
    ASSERT_EQ(lighting.lights.size(), static_cast<size_t>(kMaxPixelLights));
    // The ten lights stand at z = 5, 15, 25 and so on, so this holds only while kMaxPixelLights is
    // at most ten.
    for (int32_t i = 0; i < kMaxPixelLights; ++i) EXPECT_FLOAT_EQ(lighting.lights[i].position.z, 5.0f + 10.0f * i);
    ASSERT_TRUE(lighting.hasSun);
    // Colour times intensity: (1, 0.5, 0) times 2 gives (2, 1, 0), and alpha is left at 1.
    EXPECT_EQ(lighting.sun.color, (Color{2.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(lighting.sun.type, LightType::Directional);
    for (const auto& d : null->RecordsOf(Kind::Draw)) {
        SCOPED_TRACE(d.MeshName());
        // Bit i of the mask stands for entry i of the light list, so 0b11 names L0 and L1.
        EXPECT_EQ(d.lightMask, d.MeshName() == "by none" ? 0u : 0b11u);
    }
    EXPECT_EQ(null->RecordsOf(Kind::SetLighting)[0].lightCount, kMaxPixelLights);

    // Only the spot light is left in view once the others go.
    for (Light* l : lights) l->SetEnabled(false);
    // One directional light goes by deactivating its object, the other by disabling the component;
    // both ways must take it out of the frame.
    sun->gameObject()->SetActive(false);
    dim->SetEnabled(false);
    Frame();
    const LightingSetup& second = null->Lightings()[0];
    ASSERT_EQ(second.lights.size(), 1u);
    EXPECT_EQ(second.lights[0].type, LightType::Spot);
    EXPECT_FLOAT_EQ(second.lights[0].spotAngle, 45.0f);
    EXPECT_FALSE(second.hasSun);
}

TEST_F(RenderPipelineTest, ARendererTakesAtMostThePixelLightCountOfTheLightsNearestIt) {
    MakeCamera("cam");
    // Six lights in view, all reaching the long box, at growing distances from it.
    for (int32_t i = 0; i < 6; ++i) MakeLight("L" + std::to_string(i), LightType::Point, {2.0f + i, 0, 20}, 50.0f);
    // The face at x = 0.5 is 1.5 from the first light and 6.5 from the last. Distance from the
    // camera grows in the same order, so the nearest lights are also the lowest bits of the mask.
    MakeRenderer("box", {0, 0, 20});
    struct Case {
        int32_t pixelLights;
        uint32_t mask;  // the chosen lights, nearest to the camera first
    } cases[] = {{4, 0b001111u}, {8, 0b111111u}, {1, 0b000001u}, {0, 0u}};
    // The setting is changed on a live scene and must count from the next frame. A limit of 8 is
    // more than the six lights present, so all are taken, and 0 leaves the renderer without any.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelLights);
        QualitySettings::SetPixelLightCount(c.pixelLights);
        Frame();
        ASSERT_EQ(null->RecordsOf(Kind::Draw).size(), 1u);
        EXPECT_EQ(null->RecordsOf(Kind::Draw)[0].lightMask, c.mask);
    }
}

TEST_F(RenderPipelineTest, AmbientAndFogComeFromTheRenderSettings) {
    MakeCamera("cam");
    RenderSettings::SetAmbientLight(Color::Red());
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::ExponentialSquared);
    RenderSettings::SetFogDensity(0.02f);
    Frame();
    const LightingSetup& l = null->Lightings().at(0);
    EXPECT_EQ(l.ambient, Color::Red());
    EXPECT_TRUE(l.fog);
    EXPECT_EQ(l.fogMode, FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(l.fogDensity, 0.02f);
}

TEST_F(RenderPipelineTest, TheSunCastsOneShadowMapFromTheCastersAroundTheView) {
    struct Case { const char* name; LightShadows sunShadows; ShadowQuality quality; bool pass; };
    // Both the light and the quality setting must allow shadows. Soft shadows under the hard-only
    // quality still make a pass.
    for (Case c : {Case{"hard", LightShadows::Hard, ShadowQuality::All, true},
                   Case{"soft on hard only", LightShadows::Soft, ShadowQuality::HardOnly, true},
                   Case{"sun without shadows", LightShadows::None, ShadowQuality::All, false},
                   Case{"quality without shadows", LightShadows::Hard, ShadowQuality::Disable, false}}) {
        SCOPED_TRACE(c.name);
        QualitySettings::SetShadows(c.quality);
        QualitySettings::SetShadowResolution(ShadowResolution::High);
        MakeCamera("cam");
        Light* sun = MakeLight("sun", LightType::Directional, {0, 0, 0});
        sun->transform()->SetEulerAngles({50, 30, 0});
        sun->SetShadows(c.sunShadows);
        MakeRenderer("caster", {0, 0, 10});
        MakeRenderer("beyond the shadow distance", {0, 0, 300});
        MakeRenderer("behind the camera far off", {0, 0, -300});
        MakeRenderer("not casting", {0, 0, 12})->SetShadowCasting(ShadowCastingMode::Off);
        // This one belongs in the shadow map but not among the normal draws; the renderer before
        // it is the opposite. The two counts at the end of the loop check that.
        MakeRenderer("shadows only", {2, 0, 12})->SetShadowCasting(ShadowCastingMode::ShadowsOnly);
        Frame();
        const auto passes = null->RecordsOf(Kind::BeginShadowPass);
        ASSERT_EQ(passes.size(), c.pass ? 1u : 0u);
        EXPECT_EQ(null->RecordsOf(Kind::SetLighting).at(0).shadows, c.pass);
        if (c.pass) {
            EXPECT_EQ(passes[0].resolution, 2048);
            auto casters = Drawn(Kind::ShadowCaster);
            // Sorted because the order of casters within the map is not part of what is tested.
            std::sort(casters.begin(), casters.end());
            EXPECT_EQ(casters, (std::vector<std::string>{"caster", "shadows only"}));
            EXPECT_EQ(RenderPipeline::LastFrameStats().shadowCasters, 2);
            // The caster lands inside the map.
            Vector4 clip = null->ShadowMatrix() * Vector4(0, 0, 10, 1);
            // The values are compared without dividing by w, which fits the parallel projection of
            // a directional light.
            EXPECT_LE(std::fabs(clip.x), 1.0f);
            EXPECT_LE(std::fabs(clip.y), 1.0f);
            EXPECT_LE(std::fabs(clip.z), 1.0f);
            // Shading has to use the very matrix the map was drawn with, or shadows would be
            // looked up in the wrong place.
            EXPECT_EQ(null->Lightings().at(0).shadowMatrix, null->ShadowMatrix());
        }
        const auto drawn = Drawn();
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "shadows only"), 0);
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "not casting"), 1);
        ResetEngine();
    }
}

TEST_F(RenderPipelineTest, TheShadowMapKeepsItsSizeAsTheCameraTurnsAndMovesInWholeTexels) {
    QualitySettings::SetShadows(ShadowQuality::All);
    Camera* cam = MakeCamera("cam");
    Light* sun = MakeLight("sun", LightType::Directional, {0, 0, 0});
    sun->transform()->SetEulerAngles({60, 20, 0});
    sun->SetShadows(LightShadows::Hard);
    Frame();
    const float scale = null->ShadowMatrix()(0, 0);
    ASSERT_GT(scale, 0.0f);
    // The map spans -1 to 1, so it is 2 / scale units wide, shared among 1024 texels. A scale of
    // 0.01 would mean 200 units and about 0.195 per texel.
    const float texel = 2.0f / (scale * 1024.0f);  // Medium resolution, in the map's units
    // Eight steps, up to 0.91, turn the camera to about 82 degrees and move it by amounts that are
    // not chosen to fit the texel size.
    for (float step = 0.0f; step < 1.0f; step += 0.13f) {
        cam->transform()->SetPosition({step * 0.37f, 0.0f, step * 1.3f});
        cam->transform()->SetEulerAngles({0.0f, step * 90.0f, 0.0f});
        Frame();
        const Matrix4x4& m = null->ShadowMatrix();
        SCOPED_TRACE(step);
        // If the covered size changed with the camera's direction, the texel size would change too
        // and shadow edges would flicker while turning.
        EXPECT_FLOAT_EQ(m(0, 0), scale) << "the map's size changed";
        // Row 0 is (light x - centre x) / radius: the centre is a whole number of texels.
        const float centreInTexels = -m(0, 3) / scale / texel;
        // The centre may only move by whole texels, so that a fixed object falls on the same texel
        // grid in each frame. The tolerance of a hundredth of a texel absorbs float error.
        EXPECT_NEAR(centreInTexels, std::round(centreInTexels), 1e-2f);
        const float centreYInTexels = -m(1, 3) / scale / texel;
        EXPECT_NEAR(centreYInTexels, std::round(centreYInTexels), 1e-2f);
    }
}

TEST_F(RenderPipelineTest, GizmoLinesAreDrawnByEveryCameraOnlyWhileEnabled) {
    MakeCamera("a");
    MakeCamera("b", 1.0f);
    // The line is dropped at the call and not held back, so enabling gizmos later does not bring
    // it up.
    Gizmos::DrawLine({0, 0, 0}, {1, 1, 1});  // disabled: dropped
    Frame();
    EXPECT_TRUE(null->RecordsOf(Kind::DrawLines).empty());
    Gizmos::SetDrawEnabled(true);
    Gizmos::DrawLine({0, 0, 0}, {1, 1, 1});
    Gizmos::DrawLine({0, 0, 0}, {2, 1, 1});
    Frame();
    const auto lines = null->RecordsOf(Kind::DrawLines);
    // One record for each camera, and each holds both lines in a single batch.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].lineCount, 2);
    Frame();  // sent once, drawn once
    EXPECT_TRUE(null->RecordsOf(Kind::DrawLines).empty());
    // The switch is static and outlives the scene objects, so the test turns it off again itself.
    Gizmos::SetDrawEnabled(false);
}

TEST_F(RenderPipelineTest, WithoutACameraOnlyTheInterfacePartsOfAFrameRun) {
    // No camera is created here, so the test asks for the pipeline to be hooked into the frame
    // itself.
    RenderPipeline::EnsureHooked();
    MakeRenderer("box", {0, 0, 10});
    Frame();
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::BeginFrame, Kind::BeginUI, Kind::EndFrame}));
    EXPECT_EQ(RenderPipeline::LastFrameStats().cameras, 0);
}

TEST_F(RenderPipelineTest, AnOrthographicViewCullsByItsBox) {
    Camera* cam = MakeCamera("ortho");
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(2.0f);
    // The orthographic size is half the height, so with aspect 1 the box reaches 2 to each side.
    // The second case starts at 2.2 - 0.1 = 2.1 and is outside at any depth; the third reaches
    // down to 1.95 and is inside. The last ends at 0.2, before the near plane at 0.3.
    cam->SetAspect(1.0f);
    const FrustumPlanes planes = GeometryUtility::CalculateFrustumPlanes(*cam);
    struct Case { const char* name; Bounds box; bool inside; };
    for (Case c : {Case{"centre", {{0, 0, 50}, {0.1f, 0.1f, 0.1f}}, true},
                   Case{"far to the side stays outside at any depth", {{2.2f, 0, 500}, {0.1f, 0.1f, 0.1f}}, false},
                   Case{"straddling the top", {{0, 2.05f, 5}, {0.1f, 0.1f, 0.1f}}, true},
                   Case{"in front of the near plane", {{0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}}, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.inside);
    }
}

TEST_F(RenderPipelineTest, TheEngineResetPutsTheLookBack) {
    const Color defaultAmbient = RenderSettings::AmbientLight();
    RenderSettings::SetAmbientLight(Color::Magenta());
    RenderSettings::SetFog(!RenderSettings::Fog());
    // Read after the flip, so negating it gives the value from before. The test thus needs no
    // knowledge of the default.
    const bool defaultFog = !RenderSettings::Fog();
    ResetEngine();
    EXPECT_EQ(RenderSettings::AmbientLight(), defaultAmbient);
    EXPECT_EQ(RenderSettings::Fog(), defaultFog);
}

TEST(GeometryUtilityTest, TransformBoundsHoldsTheMovedBox) {
    const Bounds unit{{1, 0, 0}, {1, 2, 3}};
    struct Case { const char* name; Matrix4x4 m; Bounds expected; };
    // A negative scale must not make an extent negative: 2 on y stays 2. The quarter turn takes
    // the centre from +x to -z and swaps the x and z extents, so (1, 2, 3) becomes (3, 2, 1).
    const Case cases[] = {
        {"identity", Matrix4x4::Identity(), unit},
        {"moved", Matrix4x4::Translate({0, 5, 0}), {{1, 5, 0}, {1, 2, 3}}},
        {"scaled, a negative side too", Matrix4x4::Scale({2, -1, 1}), {{2, 0, 0}, {2, 2, 3}}},
        {"turned a quarter about y", Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)), {{0, 0, -1}, {3, 2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bounds b = GeometryUtility::TransformBounds(c.m, unit);
        for (int32_t i = 0; i < 3; ++i) {
            // Compared with a tolerance, as the rotation by 90 degrees leaves tiny remainders
            // where exact zeros are expected.
            EXPECT_NEAR(b.center[i], c.expected.center[i], 1e-5f);
            EXPECT_NEAR(b.extents[i], c.expected.extents[i], 1e-5f);
        }
    }
}
