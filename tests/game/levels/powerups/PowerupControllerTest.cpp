/*
 * Checks how pick-ups are spawned ahead of a bike and returned to a pool once it is far away. The
 * controller keeps a window of 100 to each side of the distance of its last spawn attempt; when
 * the bike leaves it, the controller asks the spawner for an object 200 further on and moves the
 * window. It also scans its tracked objects and drops those more than 250 away around the loop.
 * The tests place the bike, run one frame and read the tracked list and window. The last tests
 * call the spawner directly to check placement and rejected entries.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"
#include "game/levels/powerups/PowerupController.h"
#include "game/levels/powerups/ProbabilityObjectList.h"
#include "game/levels/powerups/RoadObject.h"
#include "game/levels/powerups/RoadObjectSpawner.h"
#include "game/traffic/RoadLayout.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "support/EngineFixture.h"
#include "support/FakeRoadBike.h"

using namespace Engine;
using Game::Scripts::Levels::PowerupController;
using Game::Scripts::Levels::ProbabilityObjectEntry;
using Game::Scripts::Levels::ProbabilityObjectList;
using Game::Scripts::Levels::RoadObject;
using Game::Scripts::Levels::RoadObjectSpawner;
using Game::Scripts::Traffic::RoadLane;
using Game::Scripts::Traffic::RoadLayout;
using Game::Scripts::Vehicles::PlayerController;
using TestSupport::FakeRoadBike;

namespace {

// A closed square road of side 250: length 1000.
VertexPath LoopRoad() { return VertexPath({{0, 0, 0}, {0, 0, 250}, {250, 0, 250}, {250, 0, 0}}, true); }

// One kind of pick-up on a loop of length 1000 and a bike the test places on it; no delay between spawns.
class PowerupFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An eighth of a second is exact in binary, so four frames make exactly the 0.5 s used by
        // the delay test.
        Runner().SetFrameTime(0.125f);
        road = LoopRoad();
        list.m_entries.push_back(ProbabilityObjectEntry{&pickup, 1.0f});
    }

    // Wires the whole scene inside one build scope. The holder receives a copy of the road, while
    // player and bike point to the fixture's own, so a test that wants another road must assign it
    // before calling this. The list is passed by address, so its entries may still change
    // afterwards.
    void Build(int32_t poolCapacity) {
        Application::BuildScope scope;
        auto* go = GameObject::Create("Race");
        spawner = go->AddComponent<RoadObjectSpawner>();
        spawner->m_objects = &list;
        auto* holder = go->AddComponent<PathHolder>();
        holder->Path() = road;
        spawner->m_path = holder;
        spawner->m_poolCapacity = poolCapacity;
        player = go->AddComponent<PlayerController>();
        player->m_path = &road;
        powerups = go->AddComponent<PowerupController>();
        powerups->m_playerController = player;
        powerups->m_roadObjectSpawner = spawner;
        powerups->m_delayBetweenSpawns = 0.0f;
        bike = GameObject::Create("Bike")->AddComponent<FakeRoadBike>();
        bike->m_config = &config;
        bike->ownPath = &road;
        player->SetVehicle(bike);
    }

    // Past the lookup that only builds the weight table.
    void PrimeTable() { list.CalculateAccumulateProbabilities(); }

    // One call is one update of the controller at that distance. The bike jumps there, so
    // positions in between are never seen.
    void RideTo(float distance) {
        bike->StandAt(distance);
        Runner().Step();
    }

    int32_t Tracked() const { return powerups->instantiatedObjects().Count(); }
    // The index is good only until an object is removed, because later entries then move down.
    RoadObject* TrackedObject(int32_t i) const { return powerups->instantiatedObjects()[i].object.Get(); }
    bool Spawned(int32_t i) const { return spawner->IsSpawned(powerups->instantiatedObjects()[i].instanceId); }

    Template pickup{"Pickup", [] {
                        auto* go = GameObject::Create("Pickup");
                        go->AddComponent<RoadObject>();
                        return go;
                    }};
    ProbabilityObjectList list;
    VertexPath road;
    Game::Scripts::Vehicles::VehicleConfigBase config;
    RoadObjectSpawner* spawner = nullptr;
    PlayerController* player = nullptr;
    PowerupController* powerups = nullptr;
    FakeRoadBike* bike = nullptr;
};

using PowerupControllerTest = PowerupFixture;

TEST_F(PowerupControllerTest, ABikeStandingAtTheStartSpawnsNothing) {
    Build(4);
    PrimeTable();
    // The window starts as (0, 0) and the bike stands exactly on its edge, which does not count as
    // leaving it.
    for (int i = 0; i < 5; ++i) RideTo(0.0f);
    EXPECT_EQ(Tracked(), 0);
    EXPECT_TRUE(spawner->activeObjects().empty());
    EXPECT_EQ(powerups->m_distanceBounds, Vector2(0.0f, 0.0f));
}

TEST_F(PowerupControllerTest, TheFirstAttemptOnlyBuildsTheTableButMovesTheWindow) {
    Build(4);
    // The bike leaves the initial window, so an attempt is made, but the weight table is still
    // empty and the lookup finds nothing. The window moves all the same, to 150 - 100 and 150 +
    // 100.
    RideTo(150.0f);
    EXPECT_EQ(Tracked(), 0);
    EXPECT_EQ(powerups->m_distanceBounds, Vector2(50.0f, 250.0f));
    RideTo(300.0f);
    ASSERT_EQ(Tracked(), 1);
    EXPECT_FLOAT_EQ(TrackedObject(0)->pathDistance(), 500.0f);
}

TEST_F(PowerupControllerTest, CrossingTheSeamForwardSpawnsBehind) {
    Build(4);
    PrimeTable();
    RideTo(950.0f);
    ASSERT_EQ(Tracked(), 1);
    // The distance is kept unwrapped: 950 + 200 stays 1150 although the loop is only 1000 long.
    EXPECT_FLOAT_EQ(TrackedObject(0)->pathDistance(), 1150.0f);
    // Going from 950 to 5 looks like a move below the lower edge 850, so the object is put at 5 -
    // 200 = -195. On the loop that is the point at 805. The first object stays, being 145 away at
    // 1150 - 1000 = 150.
    RideTo(5.0f);
    ASSERT_EQ(Tracked(), 2);
    EXPECT_EQ(powerups->m_distanceBounds, Vector2(-95.0f, 105.0f));
    RoadObject* behind = TrackedObject(1);
    EXPECT_FLOAT_EQ(behind->pathDistance(), -195.0f);
    EXPECT_EQ(behind->transform()->Position(), road.GetPointAtDistance(805.0f));
}

TEST_F(PowerupControllerTest, AnExhaustedPoolFailsSilentlyWhileTheWindowMoves) {
    Build(1);
    PrimeTable();
    RideTo(150.0f);  // spawns at 350
    ASSERT_EQ(Tracked(), 1);
    // 300 is past the edge 250, so a spawn is tried, but the only pooled object is in use.
    RideTo(300.0f);
    EXPECT_EQ(Tracked(), 1);
    EXPECT_EQ(powerups->m_distanceBounds, Vector2(200.0f, 400.0f));
    RideTo(700.0f);  // the spawn fails again; then the object at 350 falls out of range and goes back
    EXPECT_EQ(Tracked(), 0);
    EXPECT_EQ(powerups->m_distanceBounds, Vector2(600.0f, 800.0f));
    // The object returned in the previous frame makes this spawn possible. It shows that spawning
    // comes before despawning within a frame, as the attempt at 700 still found the pool empty.
    RideTo(850.0f);
    ASSERT_EQ(Tracked(), 1);
    EXPECT_FLOAT_EQ(TrackedObject(0)->pathDistance(), 1050.0f);
    EXPECT_TRUE(Log().Entries().empty());
}

TEST_F(PowerupControllerTest, TheDespawnLimitResumesWhereItStoppedNextFrame) {
    Build(4);
    PrimeTable();
    powerups->m_forceNoDespawning = true;
    // Each stop lies beyond the previous window, so the four objects land at 350, 500, 650 and
    // 800.
    for (float d : {150.0f, 300.0f, 450.0f, 600.0f}) RideTo(d);
    ASSERT_EQ(Tracked(), 4);
    powerups->m_forceNoDespawning = false;
    powerups->m_forceNoSpawning = true;
    powerups->m_despawnPerFrameLimit = 2;
    // Distance 0 is 500 away from the bike at 500, half the loop and so the furthest possible.
    TrackedObject(2)->SetPathDistance(0.0f);
    TrackedObject(3)->SetPathDistance(0.0f);
    RideTo(500.0f);  // examines the first two: both near
    EXPECT_EQ(Tracked(), 4);
    RideTo(500.0f);  // the third goes; the fourth moves into its place and goes too
    EXPECT_EQ(Tracked(), 2);
    EXPECT_EQ(spawner->activeObjects().size(), 2u);
    TrackedObject(0)->SetPathDistance(0.0f);
    RideTo(500.0f);  // the scan reached the end and started over
    EXPECT_EQ(Tracked(), 1);
}

TEST_F(PowerupControllerTest, TheDelayBlocksSpawningAndDespawning) {
    Build(4);
    PrimeTable();
    // Set after the build, and also counted from the start of the level, so the frames below have
    // to pass before the first spawn.
    powerups->m_delayBetweenSpawns = 0.5f;
    Runner().RunFrames(4);  // past the first 0.5 s of the level
    RideTo(150.0f);
    ASSERT_EQ(Tracked(), 1);
    TrackedObject(0)->SetPathDistance(900.0f);  // far away
    // Two things are due here: a spawn, as 300 is past 250, and a removal, as 900 is 400 away
    // around the loop. Neither happens while the delay runs, and the window stays put, so the
    // spawn is postponed and not lost.
    RideTo(300.0f);
    RideTo(300.0f);
    EXPECT_EQ(Tracked(), 1);
    EXPECT_TRUE(Spawned(0));
    EXPECT_EQ(powerups->m_distanceBounds, Vector2(50.0f, 250.0f));
    // With the two frames above this makes 0.625 s since the spawn. The object at 900 is gone and
    // the new one, at 300 + 200, is the only entry.
    Runner().RunFrames(3);
    EXPECT_EQ(powerups->m_distanceBounds, Vector2(200.0f, 400.0f));
    ASSERT_EQ(Tracked(), 1);
    EXPECT_FLOAT_EQ(TrackedObject(0)->pathDistance(), 500.0f);
}

TEST_F(PowerupControllerTest, ADestroyedSpawnerOrPlayerControllerIsSkippedOnLaterFrames) {
    Build(4);
    PrimeTable();
    RideTo(150.0f);
    ASSERT_EQ(Tracked(), 1);
    Object::DestroyImmediate(spawner);
    RideTo(300.0f);  // a spawn is due
    EXPECT_EQ(Tracked(), 1);
    EXPECT_EQ(powerups->m_distanceBounds, Vector2(200.0f, 400.0f));
    // The entry at 350 is dropped from the list even though there is no spawner left to take the
    // object back.
    RideTo(700.0f);  // the tracked object is out of range
    EXPECT_EQ(Tracked(), 0);
    Object::DestroyImmediate(player);
    RideTo(900.0f);  // its memory goes at the end of this frame
    RideTo(900.0f);
    // Without a player controller there is no distance to compare, so the window keeps the values
    // from the stop at 700.
    EXPECT_EQ(powerups->m_distanceBounds, Vector2(600.0f, 800.0f));
}

// ---- despawn distance around the loop -----------------------------------------------------------------

struct DespawnCase {
    float player;
    float object;
    bool stays;
};

// GoogleTest finds this function by argument type and uses it to describe a failing case instead
// of dumping its bytes.
void PrintTo(const DespawnCase& c, std::ostream* os) {
    *os << "player " << c.player << ", object " << c.object << (c.stays ? ": stays" : ": removed");
}

// The fixture already derives from a test class, so only the parameter interface is added here;
// TestWithParam would bring in a second test base.
class PowerupDespawnTest : public PowerupFixture, public ::testing::WithParamInterface<DespawnCase> {};

TEST_P(PowerupDespawnTest, AnObjectFurtherThanTheRadiusAroundTheLoopIsRemoved) {
    const DespawnCase& c = GetParam();
    Build(4);
    PrimeTable();
    RideTo(150.0f);
    ASSERT_EQ(Tracked(), 1);
    // The id is read before the ride, because a removed object leaves no entry to read it from.
    int32_t id = powerups->instantiatedObjects()[0].instanceId;
    TrackedObject(0)->SetPathDistance(c.object);
    // Otherwise a ride to 500, outside the window of 50 to 250, would add an object and spoil the
    // count.
    powerups->m_forceNoSpawning = true;
    RideTo(c.player);
    EXPECT_EQ(Tracked(), c.stays ? 1 : 0);
    EXPECT_EQ(spawner->IsSpawned(id), c.stays);
}

// The limit is inclusive and uses the shorter way round: from 10 to 759 is 749 forward but 251
// backward, so that object goes, while 760 is exactly 250 away and stays.
INSTANTIATE_TEST_SUITE_P(LoopOf1000, PowerupDespawnTest,
                         ::testing::Values(DespawnCase{10.0f, 990.0f, true},    // 20 around the seam
                                           DespawnCase{990.0f, 10.0f, true},
                                           DespawnCase{500.0f, 240.0f, false},  // 260 behind
                                           DespawnCase{500.0f, 250.0f, true},   // exactly the radius
                                           DespawnCase{500.0f, 751.0f, false},
                                           DespawnCase{10.0f, 760.0f, true},    // 250 around the seam
                                           DespawnCase{10.0f, 759.0f, false}));

// ---- placement --------------------------------------------------------------------------------------------

class RoadObjectSpawnerTest : public PowerupFixture {};

TEST_F(RoadObjectSpawnerTest, ALaneOffsetKeepsTheRoadHeightOnASlope) {
    struct Case {
        float offset;
        bool reversed;
        Vector3 position;
    };
    // A straight road climbing 10 per 100 along +Z: 50 along it is (0, 4.975186, 49.751859), and right is +X.
    VertexPath slope({{0, 0, 0}, {0, 10, 100}}, false);
    const Vector3 along(0.0f, 0.0995037f, 0.9950372f);
    // Must come before the build, which copies the road for the spawner.
    road = slope;
    RoadLayout layout;
    Build(4);
    spawner->m_layout = &layout;
    PrimeTable();
    // The expected x is the offset times 0.9950372, the horizontal part of the road direction: 5
    // gives 4.975186 and -3 gives -2.985112. The height stays that of the road's centre.
    for (const Case& c : {Case{5.0f, false, {4.975186f, 4.975186f, 49.751859f}},
                          Case{-3.0f, true, {-2.985112f, 4.975186f, 49.751859f}}}) {
        // With a single lane in the layout, whatever lane is chosen has the offset under test.
        layout.m_lanes = {RoadLane{0, c.offset, 3.0f, {}, c.reversed}};
        int32_t id = 0;
        RoadObject* object = nullptr;
        ASSERT_TRUE(spawner->Spawn(50.0f, id, object));
        Vector3 position = object->transform()->Position();
        EXPECT_NEAR(position.x, c.position.x, 1e-4f) << c.offset;
        EXPECT_NEAR(position.y, c.position.y, 1e-4f) << c.offset;
        EXPECT_NEAR(position.z, c.position.z, 1e-4f) << c.offset;
        Vector3 forward = object->transform()->Forward();
        EXPECT_LT(Vector3::Distance(forward, c.reversed ? -along : along), 1e-5f) << c.offset;
        EXPECT_TRUE(spawner->Despawn(id));
        // An id is valid for one return only. The object itself is switched off and not destroyed,
        // which is why it can still be read below.
        EXPECT_FALSE(spawner->Despawn(id));
        EXPECT_FALSE(object->gameObject()->ActiveSelf());
    }
}

TEST_F(RoadObjectSpawnerTest, AnEntryWithoutARoadObjectIsNeverSpawned) {
    Template plain{"Plain", [] { return GameObject::Create("Plain"); }};
    list.m_entries = {ProbabilityObjectEntry{&plain, 1.0f}};
    Build(2);
    PrimeTable();
    // Starts at a value other than 0 to show that a failed spawn resets the output.
    int32_t id = 5;
    RoadObject* object = nullptr;
    EXPECT_FALSE(spawner->Spawn(10.0f, id, object));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(object, nullptr);
}

}  // namespace
