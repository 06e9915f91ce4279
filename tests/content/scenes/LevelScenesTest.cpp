#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/ride/HeadlessRide.h"
#include "content/road/RoadBuilder.h"
#include "content/scenes/LevelRoads.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Sprite.h"
#include "engine/scenes/SceneManager.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"
#include "game/maps/MapConfig.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "content/support/RoadSceneFixture.h"
#include "support/EngineFixture.h"

namespace {

using Content::Levels::LevelRoad;
using Engine::Vector3;
using Game::Scripts::Maps::MapConfig;

struct RoadFigures {
    float length = 0;
    float minRadius = 1e9f;  // m, over 20 m chords
    float maxGrade = 0;
    float startStraight = 0;  // m from the start before the heading turns by 1 degree
};

RoadFigures Measure(const Engine::VertexPath& path) {
    RoadFigures f;
    f.length = path.Length();
    const float step = 20.0f;
    for (float d = 0; d < f.length; d += step) {
        const Vector3 a = path.GetPointAtDistance(d - step), b = path.GetPointAtDistance(d),
                      c = path.GetPointAtDistance(d + step);
        // Circumradius of the three points, flattened.
        const Vector3 ab(b.x - a.x, 0, b.z - a.z), bc(c.x - b.x, 0, c.z - b.z), ac(c.x - a.x, 0, c.z - a.z);
        const float cross = std::fabs(ab.x * bc.z - ab.z * bc.x);
        if (cross > 1e-4f) f.minRadius = std::min(f.minRadius, ab.Magnitude() * bc.Magnitude() * ac.Magnitude() / (2 * cross));
        const float run = Vector3(c.x - b.x, 0, c.z - b.z).Magnitude();
        if (run > 0) f.maxGrade = std::max(f.maxGrade, std::fabs(c.y - b.y) / run);
    }
    auto heading = [&](float d) {
        const Vector3 t = path.GetDirectionAtDistance(d);
        return Vector3(t.x, 0, t.z).Normalized();
    };
    for (float d = 0; d < f.length; d += 1.0f) {
        if (Vector3::Dot(heading(0), heading(d)) < std::cos(1.0f * Engine::Mathf::Deg2Rad)) break;
        f.startStraight = d;
    }
    return f;
}

TEST(LevelRoadsTest, EveryMapIsADistinctRideableLoop) {
    const auto& levels = Content::Levels::LevelRoads();
    ASSERT_EQ(levels.size(), 7u);
    std::set<int> laneCounts;
    std::set<bool> twoWay;
    std::set<int> lengths;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelRoad& level = levels[i];
        SCOPED_TRACE(level.sceneName);
        EXPECT_EQ(std::string(level.sceneName), "Level_" + std::to_string(i + 1));
        const auto anchors = Content::Levels::Anchors(level.shape);
        EXPECT_EQ(anchors.front(), Vector3::Zero());
        const auto path = Engine::VertexPath::FromBezier(Content::Levels::Loop(level), Content::Levels::kPathSpacing);
        ASSERT_TRUE(path.IsClosed());
        const RoadFigures f = Measure(path);
        EXPECT_GT(f.length, 4000.0f);
        EXPECT_LT(f.length, 16000.0f);
        EXPECT_GT(f.minRadius, 200.0f);
        EXPECT_LT(f.maxGrade, 0.08f);
        EXPECT_GT(f.startStraight, 400.0f);
        EXPECT_GT(Vector3::Dot(path.GetDirectionAtDistance(0), Vector3::Forward()), 0.999f);
        EXPECT_LT(level.layout.reversedLaneCount, level.layout.laneCount);
        laneCounts.insert(level.layout.laneCount);
        twoWay.insert(level.layout.reversedLaneCount > 0);
        lengths.insert(static_cast<int>(f.length / 100.0f));
    }
    EXPECT_GE(laneCounts.size(), 3u);
    EXPECT_EQ(twoWay.size(), 2u);
    EXPECT_EQ(lengths.size(), levels.size());
    EXPECT_EQ(Content::Levels::FindLevelRoad("Level_3"), &levels[2]);
    EXPECT_EQ(Content::Levels::FindLevelRoad("Garage"), nullptr);
}

class MapConfigTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Engine::Resources::UnloadAll();
    }
};

TEST_F(MapConfigTest, EveryLevelHasAMapConfigWithItsSceneHashPriceAndPicture) {
    int lastPrice = -1;
    std::set<std::string> names;
    for (const auto& level : Content::Levels::LevelRoads()) {
        SCOPED_TRACE(level.sceneName);
        auto* config = Engine::Resources::Load<MapConfig>(Content::Levels::MapConfigName(level));
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->sceneName(), level.sceneName);
        EXPECT_EQ(config->id(), MapConfig::StringToId(level.sceneName));
        EXPECT_NE(config->id(), 0);
        EXPECT_FALSE(config->displayName().empty());
        names.insert(config->displayName());
        EXPECT_GT(config->buyPrice(), lastPrice);
        lastPrice = config->buyPrice();
        EXPECT_EQ(config->GetRecordsPrefsKey(), std::string(level.sceneName) + "_Records");
        Engine::Sprite* picture = config->backgroundSprite();
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->GetRect().width, picture->GetRect().height);
    }
    EXPECT_EQ(names.size(), 7u);
    EXPECT_LE(Engine::Resources::Load<MapConfig>("MapConfig_Level_1")->buyPrice(), 0);  // the first map is free
}

TEST_F(MapConfigTest, AConfigWithoutASceneNameKeepsHashZero) {
    MapConfig config;
    config.OnAfterDeserialize();
    EXPECT_EQ(config.id(), 0);
    EXPECT_EQ(config.backgroundSprite(), nullptr);
    EXPECT_EQ(MapConfig::GetRecordsPrefsKey("3"), "3_Records");
}

class LevelSceneRideTest : public ContentTests::RoadSceneTest, public ::testing::WithParamInterface<int> {};

// Each map loads with its road and the bike on the first forward lane, and a straight full-gas ride of 10 s
// stays upright on the road.
TEST_P(LevelSceneRideTest, TheMapLoadsAndRidesTenSecondsStraightWithoutACrash) {
    const LevelRoad& level = Content::Levels::LevelRoads()[static_cast<size_t>(GetParam())];
    LoadRoadScene(level.sceneName);
    auto* road = Engine::GameObject::Find("Road");
    ASSERT_NE(road, nullptr);
    auto* holder = road->GetComponent<Engine::PathHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(road->GetComponent<Engine::MeshCollider>(), nullptr);
    EXPECT_NE(Engine::GameObject::Find("Barriers"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("Tunnel") != nullptr, level.tunnelEnd > level.tunnelStart);
    auto* bike = Find<Game::Scripts::Vehicles::SplinePlayerMotorcycle>();
    ASSERT_NE(bike, nullptr);
    const auto& path = holder->Path();
    const float lane = Content::Road::LaneOffset(level.layout, level.layout.reversedLaneCount);
    EXPECT_LT(Vector3::Distance(bike->transform()->Position(), Content::Road::PointOnRoad(path, 0, lane)), 0.2f);

    Content::Ride::HeadlessRide ride;
    std::string error;
    ASSERT_TRUE(ride.LoadScript("0 key UpArrow down\n", error)) << error;
    ASSERT_TRUE(ride.Attach());
    Runner().RunSeconds(10.0f);
    const auto report = ride.Report();
    EXPECT_FALSE(report.crashed);
    EXPECT_GT(report.distance, 150.0f);
    EXPECT_GT(bike->transform()->Up().y, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSceneRideTest, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(Content::Levels::LevelRoads()[static_cast<size_t>(param.param)].sceneName);
                         });

}  // namespace
