/*
 * Checks the scenery planned around the levels' roads, first as data and then in loaded scenes.
 * PathOf turns a level into its path, from which PlanScenery gives a list of props and
 * BuildSceneryChunks gives named meshes; the plain tests examine these and the LevelLook values
 * without loading a scene. The parameterised test loads a level's scene and counts the renderers
 * under its root objects, using the same path to work out how many road chunks to expect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/road/RoadMeshes.h"
#include "content/scenery/LevelLook.h"
#include "content/scenery/Scenery.h"
#include "content/scenes/LevelRoads.h"
#include "content/support/RaceSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/spline/VertexPath.h"

namespace {

using Content::Levels::LevelRoad;
using Content::Levels::Scenery;
using Content::Scenery::PropKind;
using Engine::Vector3;

Engine::VertexPath PathOf(const LevelRoad& level) {
    return Engine::VertexPath::FromBezier(Content::Levels::Loop(level), Content::Levels::kPathSpacing);
}

TEST(SceneryTest, NothingStandsInsideTheRoadCorridorOfAnyLevel) {
    for (const LevelRoad& level : Content::Levels::LevelRoads()) {
        SCOPED_TRACE(level.sceneName);
        const auto path = PathOf(level);
        const auto props = Content::Scenery::PlanScenery(path, level);
        ASSERT_GT(props.size(), 100u);
        // The clear strip is measured from the centre line: half the road, one barrier and a
        // margin.
        const float corridor = level.layout.HalfWidth() + level.layout.barrierThickness + Content::Scenery::kRoadMargin;
        for (const auto& prop : props) {
            const float nearest = path.GetClosestDistanceAlongPath(prop.position, 4).distance;
            // Height is dropped from the gap, so a prop far above or below the road gets no credit
            // for it. The radius is then taken off: a prop of radius 2 must have its centre at
            // least 2 beyond the corridor, less the 0.05 tolerance.
            Vector3 gap = path.GetPointAtDistance(nearest) - prop.position;
            gap.y = 0.0f;
            ASSERT_GE(gap.Magnitude() - prop.radius, corridor - 0.05f)
                << "kind " << static_cast<int>(prop.kind) << " at " << prop.along;
            // A level has a tunnel only if its end lies past its start. Props with a negative
            // along are left out of this check, as that value is no distance on the path.
            if (level.tunnelEnd > level.tunnelStart && prop.along >= 0.0f) {
                EXPECT_FALSE(prop.along > level.tunnelStart && prop.along < level.tunnelEnd) << prop.along;
            }
        }
    }
}

TEST(SceneryTest, EachThemeHasItsOwnKindsOfProps) {
    struct Case {
        Scenery scenery;
        std::set<PropKind> required;
    };
    // The listed kinds must turn up, but others may too. Only houses are also ruled out, for
    // themes other than Countryside and Coast.
    const Case cases[] = {
        {Scenery::Countryside, {PropKind::Tree, PropKind::Field, PropKind::House}},
        {Scenery::City, {PropKind::Building}},
        {Scenery::Highway, {PropKind::LampPost, PropKind::Sign, PropKind::Tree}},
        {Scenery::Desert, {PropKind::Cactus, PropKind::Rock, PropKind::Dune}},
        {Scenery::NightCity, {PropKind::Building}},
        {Scenery::Mountain, {PropKind::Pine, PropKind::Rock, PropKind::Peak}},
        {Scenery::Coast, {PropKind::Palm, PropKind::House}},
    };
    for (const Case& c : cases) {
        // Stays null if no level uses the theme, which fails the assertion below. If several do,
        // the last one is tested.
        const LevelRoad* level = nullptr;
        for (const auto& l : Content::Levels::LevelRoads())
            if (l.scenery == c.scenery) level = &l;
        ASSERT_NE(level, nullptr);
        SCOPED_TRACE(level->sceneName);
        std::set<PropKind> kinds;
        for (const auto& prop : Content::Scenery::PlanScenery(PathOf(*level), *level)) kinds.insert(prop.kind);
        for (PropKind kind : c.required) EXPECT_TRUE(kinds.contains(kind)) << static_cast<int>(kind);
        if (c.scenery != Scenery::Countryside && c.scenery != Scenery::Coast) {
            EXPECT_FALSE(kinds.contains(PropKind::House));
        }
    }
}

TEST(SceneryTest, TheSameLevelAlwaysGetsTheSameMeshes) {
    const LevelRoad& level = Content::Levels::LevelRoads()[1];
    const auto path = PathOf(level);
    // Both builds run in one process from the same input, so random state carried over from the
    // first call would show up as a difference in the second.
    const auto first = Content::Scenery::BuildSceneryChunks(path, level);
    const auto second = Content::Scenery::BuildSceneryChunks(path, level);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].name, second[i].name);
        // Asserted before the vertex loop, which indexes both meshes with the first one's count.
        ASSERT_EQ(first[i].mesh->Vertices().size(), second[i].mesh->Vertices().size()) << first[i].name;
        for (size_t v = 0; v < first[i].mesh->Vertices().size(); ++v)
            ASSERT_EQ(first[i].mesh->Vertices()[v], second[i].mesh->Vertices()[v]) << first[i].name << " " << v;
    }
    const LevelRoad& another = Content::Levels::LevelRoads()[4];
    const auto other = Content::Scenery::PlanScenery(PathOf(another), another);
    const auto mine = Content::Scenery::PlanScenery(path, level);
    // Guards against a plan that ignores its level: the two levels are told apart simply by their
    // number of props.
    EXPECT_NE(other.size(), mine.size());
}

TEST(SceneryTest, TheFarGroundLiesBelowTheRoadAndReachesPastTheCamerasView) {
    constexpr float kCameraFar = 1500.0f;  // the race camera's far plane
    for (const LevelRoad& level : Content::Levels::LevelRoads()) {
        SCOPED_TRACE(level.sceneName);
        const auto path = PathOf(level);
        // Corners of the box around the path's points, starting from point 0 so that no artificial
        // extreme gets in.
        Vector3 lo = path.GetPoint(0), hi = lo;
        for (int32_t i = 0; i < path.NumPoints(); ++i) {
            lo = Vector3::Min(lo, path.GetPoint(i));
            hi = Vector3::Max(hi, path.GetPoint(i));
        }
        const auto chunks = Content::Scenery::BuildSceneryChunks(path, level);
        const auto ground = std::find_if(chunks.begin(), chunks.end(), [](const auto& c) { return c.name == "FarGround"; });
        ASSERT_NE(ground, chunks.end());
        const auto& bounds = ground->mesh->Bounds();
        // The highest point of the ground is held against the lowest point of the path, so the
        // ground cannot cover the road anywhere along it.
        EXPECT_LT(bounds.Max().y, lo.y);
        // With the path's lowest x at -200, say, the ground must reach past -1700. Then its edge
        // stays beyond the far plane even from the outermost point of the path.
        EXPECT_LT(bounds.Min().x, lo.x - kCameraFar);
        EXPECT_LT(bounds.Min().z, lo.z - kCameraFar);
        EXPECT_GT(bounds.Max().x, hi.x + kCameraFar);
        EXPECT_GT(bounds.Max().z, hi.z + kCameraFar);
        // Normals must point almost straight up, which also catches a ground that is tilted or lit
        // from below.
        for (const Vector3& n : ground->mesh->Normals()) ASSERT_GT(n.y, 0.99f);
    }
}

TEST(SceneryTest, NightLooksAreDarkerAndFogCloser) {
    for (const LevelRoad& level : Content::Levels::LevelRoads()) {
        SCOPED_TRACE(level.sceneName);
        const auto look = Content::Scenery::LevelLook(level);
        EXPECT_LT(look.fogStart, look.fogEnd);
        // The sum of three channels: 0.15 in each gives 0.45 and passes as night, 0.25 in each
        // gives 0.75 and passes as day. The limits for ambient light and fog leave a gap, so no
        // look can pass as both.
        const float ambient = look.ambient.r + look.ambient.g + look.ambient.b;
        if (level.night) {
            EXPECT_LT(ambient, 0.5f);
            EXPECT_LE(look.fogEnd, 600.0f);
        } else {
            EXPECT_GT(ambient, 0.6f);
            EXPECT_GE(look.fogEnd, 900.0f);
        }
    }
}

// Renderers under a root object of the active scene, by the root's name.
std::vector<Engine::MeshRenderer*> RenderersUnder(const std::string& root) {
    // Climbs from each mesh renderer to its topmost ancestor and compares that name, so depth does
    // not matter and a renderer on the root itself counts. Renderers of other types are skipped by
    // the cast.
    std::vector<Engine::MeshRenderer*> found;
    for (auto* renderer : Engine::Renderer::AllRenderers())
        if (auto* mesh = dynamic_cast<Engine::MeshRenderer*>(renderer)) {
            auto* t = mesh->transform();
            while (t->Parent() != nullptr) t = t->Parent();
            if (t->gameObject()->Name() == root) found.push_back(mesh);
        }
    return found;
}

class LevelLookSceneTest : public ContentTests::RaceSceneTest, public ::testing::WithParamInterface<int> {};

// The parameter is an index into LevelRoads().
TEST_P(LevelLookSceneTest, TheLevelIsDrawnInChunksWithoutColliders) {
    const LevelRoad& level = Content::Levels::LevelRoads()[static_cast<size_t>(GetParam())];
    BootSystems(true);
    LoadRoadScene(level.sceneName);
    const auto path = PathOf(level);
    // The same rounding that the road mesh test expects of BuildRoadChunks, so the scene must hold
    // one road renderer per chunk.
    const auto chunks = static_cast<size_t>(std::lround(path.Length() / Content::Road::kChunkLength));
    const auto road = RenderersUnder("Road");
    const auto scenery = RenderersUnder("Scenery");
    const auto posts = RenderersUnder("LampPosts");
    EXPECT_EQ(road.size(), chunks);
    // With 30 road chunks, 31 or 32 scenery renderers are accepted. The upper bound keeps props
    // merged into chunk meshes instead of drawn one by one.
    EXPECT_GE(scenery.size(), chunks + 1);
    EXPECT_LE(scenery.size(), chunks + 2);
    // Lamp posts must exist on night levels and be absent on the others.
    EXPECT_EQ(!posts.empty(), level.night);
    EXPECT_LE(posts.size(), chunks);
    for (const auto* list : {&road, &scenery, &posts})
        for (auto* renderer : *list) {
            EXPECT_EQ(renderer->GetComponent<Engine::Collider>(), nullptr) << renderer->gameObject()->Name();
            EXPECT_NE(renderer->GetMesh(), nullptr);
            EXPECT_FALSE(renderer->SharedMaterials().empty());
        }
    // Only a map with a tunnel has chunks with lamps (a second submesh) and anything tall over the road.
    size_t lampChunks = 0;
    // Counts the road meshes with more than one submesh; the total must be above zero exactly when
    // the level has a tunnel.
    for (auto* renderer : road) lampChunks += renderer->GetMesh()->SubMeshCount() > 1 ? 1u : 0u;
    EXPECT_EQ(lampChunks > 0, level.tunnelEnd > level.tunnelStart);
    // Writes the renderer total into the test report; it is not checked against a limit.
    RecordProperty("renderers", static_cast<int>(road.size() + scenery.size() + posts.size()));
    EXPECT_EQ(Engine::RenderSettings::SkyColor(), Content::Scenery::LevelLook(level).zenith);
    EXPECT_TRUE(Engine::RenderSettings::Fog());
}

// Range leaves out its end, so this runs indices 0 to 6. It does not follow the size of
// LevelRoads(): a level added after those is not tested here until the 7 is raised.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelLookSceneTest, ::testing::Range(0, 7));

}  // namespace
