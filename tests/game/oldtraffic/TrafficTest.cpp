/*
 * Checks how Traffic fills, orders and empties its four lanes on a looping road. MakeTraffic
 * creates the road, the player and a Traffic whose cars all start in the pool; CarAt then takes
 * cars from that pool and puts them on a lane at a chosen distance, and LaneDistances reads a lane
 * back from rear to front. Tests that place cars by hand switch noTraffic on first, so that frames
 * run during the setup do not spawn cars of their own. Distances are compared through LoopedDelta
 * or Delta wherever a lane may cross the point where the loop restarts at 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "engine/math/Random.h"
#include "game/oldtraffic/OldTrafficSupport.h"

using namespace Engine;
using Game::Scripts::OldTraffic::Bot;
using Game::Scripts::OldTraffic::Traffic;
using OldTrafficTests::CircleRoad;

namespace {

class TrafficTest : public OldTrafficTests::OldTrafficTest {
protected:
    // The pool ends up with botsAmount + 1 cars, or fewer when templates is smaller. The road is
    // about 1885 m long, so the 200 m ahead and 350 m behind that the tests use stay well inside
    // half a lap, where the sign of a looped difference can be relied on.
    Traffic* MakeTraffic(int32_t botsAmount, int32_t templates) {
        road = MakeRoad(CircleRoad(300.0f));
        auto* controller = MakePlayer(road, 0.0f);
        // The fields below are filled in before the scope closes, so Traffic sees them when it
        // initialises.
        Application::BuildScope scope;
        traffic = GameObject::Create("Traffic")->AddComponent<Traffic>();
        traffic->path = road;
        traffic->botsAmount = botsAmount;
        traffic->lines = {-6.0f, -2.0f, 2.0f, 6.0f};
        traffic->avSpeed = {60.0f, 60.0f, 60.0f, 60.0f};
        traffic->_playerController = controller;
        // The same template is listed repeatedly; what matters here is the length of the list,
        // since it caps the number of cars.
        for (int32_t i = 0; i < templates; ++i) traffic->_srcBots.push_back(&botTemplate);
        return traffic;
    }

    // Needs a car left in the pool, as back() on an empty one is undefined. The car leaves the
    // pool before it joins the lane, so it is never counted in both places.
    Bot* CarAt(int32_t lane, float distance) {
        Bot* bot = traffic->pool.back().Get();
        traffic->pool.pop_back();
        // The distance is passed in because the bot itself is not started there until the next
        // line.
        traffic->InsertBotToLineList(bot, distance, lane);
        bot->StartBot(distance, traffic->lines[static_cast<size_t>(lane)], 60.0f, road, false);
        return bot;
    }

    // Keeps the list's own order, so a test can check the ordering as well as the positions.
    std::vector<float> LaneDistances(int32_t lane) const {
        std::vector<float> out;
        for (auto& bot : traffic->roadLines[static_cast<size_t>(lane)]) out.push_back(bot->closestDistance.distance);
        return out;
    }

    PathHolder* road = nullptr;
    Traffic* traffic = nullptr;
};

struct LoopCase {
    const char* name;
    float a, b, length;
    bool closed;
    float delta;
};

// The result is how far a lies ahead of b by the shorter way round. For a = 5 and b = 995 on a
// 1000 m loop the plain difference is -990, and adding one lap gives 10. For 700 and 100 it is
// 600, more than half a lap, so a lap is taken off to give -400.
TEST(TrafficLoop, ComparesDistancesWithinHalfALap) {
    const std::vector<LoopCase> cases = {
        {"just past 0 is ahead of just before the end", 5.0f, 995.0f, 1000.0f, true, 10.0f},
        {"just before the end is behind just past 0", 995.0f, 5.0f, 1000.0f, true, -10.0f},
        {"plain difference within half a lap", 300.0f, 100.0f, 1000.0f, true, 200.0f},
        {"more than half a lap ahead reads as behind", 700.0f, 100.0f, 1000.0f, true, -400.0f},
        {"distances beyond the length wrap", 1010.0f, 990.0f, 1000.0f, true, 20.0f},
        {"an open path does not wrap", 5.0f, 995.0f, 1000.0f, false, -990.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Traffic::LoopedDelta(c.a, c.b, c.length, c.closed), c.delta, 1e-3f);
    }
}

struct CreationCase {
    const char* name;
    int32_t botsAmount;
    int32_t templates;
    size_t cars;
    bool errorLogged;
};

// With botsAmount 5 the target is 6 cars, but two templates allow 2, and the shortfall is logged
// as an error. The same happens with an empty list, yet Traffic still counts as initialised.
TEST_F(TrafficTest, InstantiatesBotsAmountPlusOneCarsCappedToTheSourceList) {
    const std::vector<CreationCase> cases = {
        {"botsAmount + 1 cars", 2, 4, 3, false},
        {"a short source list is capped", 5, 2, 2, true},
        {"an empty source list makes none", 1, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's objects; MakeTraffic then replaces the road and traffic
        // pointers, which would otherwise be stale.
        ResetEngine();
        MakeTraffic(c.botsAmount, c.templates);
        EXPECT_TRUE(traffic->isInitialized);
        EXPECT_EQ(traffic->trafficCars.size(), c.cars);
        EXPECT_EQ(traffic->pool.size(), c.cars);
        for (auto& car : traffic->trafficCars) EXPECT_EQ(car->traffic.Get(), traffic);
        EXPECT_EQ(Log().Count(LogLevel::Error) > 0, c.errorLogged);
    }
}

// With path left unset, Traffic picks pathOrig or pathFlip while it initialises and leaves just
// the picked road's object active.
TEST_F(TrafficTest, WithoutAPathTakesOneRoadDirectionAndFlipsBetweenThem) {
    PathHolder* original = MakeRoad(CircleRoad(300.0f), "Original");
    PathHolder* flipped = MakeRoad(CircleRoad(300.0f), "Flipped");
    {
        Application::BuildScope scope;
        traffic = GameObject::Create("Traffic")->AddComponent<Traffic>();
        traffic->pathOrig = original;
        traffic->pathFlip = flipped;
    }
    // Either pick is accepted, so the checks that follow are written relative to the one made.
    ASSERT_TRUE(traffic->path.Get() == original || traffic->path.Get() == flipped);
    EXPECT_EQ(original->gameObject()->ActiveSelf(), traffic->path.Get() == original);
    EXPECT_EQ(flipped->gameObject()->ActiveSelf(), traffic->path.Get() == flipped);

    const bool wasFlipped = traffic->isFlipped();
    traffic->FlipDirection();
    EXPECT_EQ(traffic->isFlipped(), !wasFlipped);
    EXPECT_TRUE(traffic->path->gameObject()->ActiveSelf());
    // A second flip must lead back to the starting direction.
    traffic->FlipDirection();
    EXPECT_EQ(traffic->isFlipped(), wasFlipped);
}

TEST_F(TrafficTest, InsertKeepsTheLaneOrderedRearToFrontOnTheLoop) {
    MakeTraffic(5, 6);
    traffic->noTraffic = true;
    const float length = road->Path().Length();
    // Added out of order and across the seam: the car 5 m before the end of the loop belongs
    // behind the one at 5, so the expected order is length - 5, 5, 10, 30, 50.
    for (float d : {50.0f, 10.0f, length - 5.0f, 30.0f, 5.0f}) CarAt(1, d);
    const std::vector<float> distances = LaneDistances(1);
    ASSERT_EQ(distances.size(), 5u);
    // Each car must be ahead of the one before it. Plain comparison would fail at the first pair,
    // where 5 follows length - 5 although the looped difference is 10.
    for (size_t i = 1; i < distances.size(); ++i)
        EXPECT_GT(Traffic::LoopedDelta(distances[i], distances[i - 1], length), 0.0f) << "at " << i;
    EXPECT_NEAR(distances.front(), length - 5.0f, 0.5f);
    EXPECT_NEAR(distances.back(), 50.0f, 0.5f);
}

struct WindowCase {
    const char* name;
    float otherDistance;
    float otherSpeed;
    bool clear;
};

// Our car spans 100 to 104 at 60 km/h; the spawn point is 200 m ahead of the player at 0.
TEST_F(TrafficTest, CouldChangeLineKeepsAClampedWindowAroundTheCar) {
    MakeTraffic(1, 2);
    traffic->noTraffic = true;
    // One frame is needed before the spawn distance can be read.
    Runner().Step();
    ASSERT_NEAR(traffic->trafficDistPos[0], 200.0f, 0.5f);
    const std::vector<WindowCase> cases = {
        {"a car whose front is 9 m behind our rear blocks (window at least 10)", 89.0f, 60.0f, false},
        {"a car well behind leaves the lane clear", 80.0f, 60.0f, true},
        {"a faster car behind widens the window up to 25", 75.0f, 100.0f, false},
        {"the widening stops at 25", 70.0f, 200.0f, true},
        {"a car whose rear is 9 m ahead of our front blocks", 115.0f, 60.0f, false},
        {"a car well ahead leaves the lane clear", 118.0f, 60.0f, true},
        {"a car alongside blocks", 102.0f, 60.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bot* other = CarAt(0, c.otherDistance);
        // Set after CarAt, which starts the car at 60.
        other->speed = c.otherSpeed;
        EXPECT_EQ(traffic->CouldChangeLine(104.0f, 100.0f, 60.0f, 0), c.clear);
        // Takes the car off the lane and returns it to the pool, so the next case finds lane 0
        // empty and a car to use.
        traffic->RemoveBotFromLineList(other, 0);
        other->StopBot();
        traffic->pool.push_back(other);
    }
    // Lane 0 is empty by now, so no car is in the way; the front at 140 is 60 m short of the spawn
    // point.
    EXPECT_FALSE(traffic->CouldChangeLine(140.0f, 136.0f, 60.0f, 0)) << "too near the spawn point";
}

// One frame of lane 0 with the spawn point at 200 m: lanes 1 to 3 hold a car at 100 m each and a gap too wide to
// spawn into. Distances below 0 are measured back from the end of the loop.
TEST_F(TrafficTest, EachFramePoolsCarsOutOfRangeAndSpawnsPastTheGap) {
    struct Case {
        const char* name;
        bool twoWay;
        bool noTraffic;
        bool spawnAllowed;
        float gap;  // the lane's gap before its next spawn
        std::vector<float> before;  // rear to front
        std::vector<float> after;
    };
    // Behind is measured from the spawn point at 200: -110 is 310 m back, over the one-way limit
    // of 300 but within the two-way limit of 350, and -160 is 360 m back, over both. With a gap of
    // 20 a newcomer at 190 needs the front car's front to be below 168: a car at 100 reaches 102
    // and lets it in, one at 170 reaches 172 and does not.
    const std::vector<Case> cases = {
        {"the frontmost car past the spawn point is pooled", false, false, true, 500.0f, {150.0f, 205.0f}, {150.0f}},
        {"one just short of it stays", false, false, true, 500.0f, {150.0f, 199.0f}, {150.0f, 199.0f}},
        {"the rearmost car over 300 m behind is pooled", false, false, true, 500.0f, {-110.0f, 150.0f}, {150.0f}},
        {"one 290 m behind stays", false, false, true, 500.0f, {-90.0f, 150.0f}, {-90.0f, 150.0f}},
        {"two-way: 310 m behind stays", true, false, true, 500.0f, {-110.0f, 150.0f}, {-110.0f, 150.0f}},
        {"two-way: over 350 m behind is pooled", true, false, true, 500.0f, {-160.0f, 150.0f}, {150.0f}},
        {"an empty lane takes a car 10 m behind the spawn point", false, false, true, 500.0f, {}, {190.0f}},
        {"a car spawns once the front car is past the gap", false, false, true, 20.0f, {100.0f}, {100.0f, 190.0f}},
        // 200 - 10 - 20 - 2 (the newcomer's rear) must be ahead of the front car's front.
        {"none spawns before it", false, false, true, 20.0f, {170.0f}, {170.0f}},
        {"no traffic: pooling only", false, true, true, 20.0f, {-110.0f, 150.0f, 205.0f}, {150.0f}},
        {"spawning not allowed: pooling only", false, false, false, 20.0f, {-110.0f, 150.0f, 205.0f}, {150.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        // Eight cars cover the largest case: three on lane 0 and one on each other lane leave two
        // in the pool.
        MakeTraffic(7, 8);
        traffic->noTraffic = true;
        Runner().Step();  // the cars take their sizes
        const float length = road->Path().Length();
        for (float d : c.before) CarAt(0, d < 0.0f ? d + length : d);
        for (int32_t lane = 1; lane < Traffic::kLaneCount; ++lane) CarAt(lane, 100.0f);
        // Set by hand so that the spawn decision does not hang on a random gap.
        traffic->randLineDist = {c.gap, 500.0f, 500.0f, 500.0f};
        traffic->SetTwoWayMode(c.twoWay);
        // The case's own setting goes in after the cars are placed, so the setup frame cannot
        // spawn or disturb anything.
        traffic->noTraffic = c.noTraffic;
        traffic->isSpawnAllowed = c.spawnAllowed;

        // Called directly and not through the runner, so Traffic's own pass is what changes the
        // lanes before they are read.
        traffic->Update();
        ASSERT_NEAR(traffic->trafficDistPos[0], 200.0f, 0.5f);
        const std::vector<float> lane0 = LaneDistances(0);
        ASSERT_EQ(lane0.size(), c.after.size());
        // Delta makes a car stored near the end of the loop match its negative expectation: about
        // 1795 and -90 are the same place.
        for (size_t i = 0; i < lane0.size(); ++i)
            EXPECT_NEAR(traffic->Delta(lane0[i], c.after[i]), 0.0f, 0.5f) << "car " << i;
        for (int32_t lane = 1; lane < Traffic::kLaneCount; ++lane)
            EXPECT_EQ(traffic->roadLines[static_cast<size_t>(lane)].size(), 1u) << "lane " << lane;
        size_t onRoad = 0;
        for (const auto& lane : traffic->roadLines) onRoad += lane.size();
        // Cars are moved between lanes and pool, so the sum must stay 8; a lost or doubled car
        // shows up here.
        EXPECT_EQ(onRoad + traffic->pool.size(), 8u);
        for (const auto& pooled : traffic->pool) EXPECT_FALSE(pooled->active);
    }
}

TEST_F(TrafficTest, TwoWaySpawningNeverPutsMoreThanThreeCarsOnALane) {
    // A fixed seed makes the run repeatable.
    Random::Global().InitState(7);
    // 24 cars are twice what four lanes of three can hold, so an empty pool cannot be what keeps
    // the lanes short.
    MakeTraffic(23, 24);
    traffic->trafficAmountF = 75;  // gaps of 20 to 25 m mostly, so a lane could take many more
    traffic->SetTwoWayMode(true);
    size_t most = 0;
    bool reversedOnLow = true, forwardOnHigh = true;
    for (int frame = 0; frame < 1500; ++frame) {  // 30 s: the first oncoming cars leave by then
        Runner().Step();
        for (int32_t lane = 0; lane < Traffic::kLaneCount; ++lane) {
            const auto& cars = traffic->roadLines[static_cast<size_t>(lane)];
            most = std::max(most, cars.size());
            ASSERT_LE(cars.size(), 3u) << "lane " << lane << " at frame " << frame;
            // The conditional picks which flag to update; the comparison is evaluated first, so a
            // flag turns false for good once a car on lanes 0 and 1 is not reversed, or one on
            // lanes 2 and 3 is.
            for (auto& car : cars) (lane < 2 ? reversedOnLow : forwardOnHigh) &= car->_isReverse == (lane < 2);
        }
    }
    // Without this the limit check above would also pass on lanes that hardly filled.
    EXPECT_EQ(most, 3u) << "the limit was never reached";
    EXPECT_TRUE(reversedOnLow);
    EXPECT_TRUE(forwardOnHigh);
}

TEST_F(TrafficTest, OneWayLaneChangeMovesACarToTheNextLaneFromALaneValueWithoutExactMatch) {
    MakeTraffic(1, 2);
    traffic->noTraffic = true;
    Runner().Step();
    Bot* car = CarAt(2, 60.0f);
    car->line = 2.001f;  // no exact lane value: the nearest lane (2) is its lane
    // Target and current lane agree, so no change is pending when ChangeLine is called.
    car->newLine = car->line;
    car->ChangeLine();
    ASSERT_TRUE(car->changingLine);
    EXPECT_EQ(car->newLine, 6.0f);
    // The lists change over as soon as the move starts, while the car is still between lanes; its
    // line value reaches 6 at the end.
    EXPECT_TRUE(traffic->roadLines[2].empty());
    ASSERT_EQ(traffic->roadLines[3].size(), 1u);
    EXPECT_EQ(traffic->roadLines[3][0].Get(), car);

    // Allows up to 500 frames, which is 10 s at this frame time.
    ASSERT_TRUE(Runner().RunUntil([&] { return !car->changingLine; }, 500));
    EXPECT_EQ(car->line, 6.0f);
    EXPECT_TRUE(car->newLineDirLerp.empty());
    // The road's centre point at the car's distance. The car must be 6 m from it, the size of its
    // new lane's offset; the side is not checked here.
    const Vector3 lane = road->Path().GetPointAtDistance(car->closestDistance.distance);
    EXPECT_NEAR((car->transform()->Position() - lane).Magnitude(), 6.0f, 0.5f);
}

// Every placed car must lie behind the spawn point by at most 181 m, which with the spawn point
// near 200 means from about 19 upwards. Cars that found no place stay in the pool, so both
// together still make 40.
TEST_F(TrafficTest, RestartFillsEveryLaneBehindTheSpawnPointInOrder) {
    Random::Global().InitState(3);
    MakeTraffic(39, 40);
    Runner().Step();
    traffic->Restart();
    size_t placed = 0;
    for (int32_t lane = 0; lane < Traffic::kLaneCount; ++lane) {
        const std::vector<float> d = LaneDistances(lane);
        placed += d.size();
        ASSERT_FALSE(d.empty()) << "lane " << lane;
        for (float x : d) {
            const float behind = traffic->Delta(traffic->trafficDistPos[0], x);
            EXPECT_GT(behind, 0.0f);
            EXPECT_LE(behind, 181.0f);
        }
        for (size_t i = 1; i < d.size(); ++i) EXPECT_GT(traffic->Delta(d[i], d[i - 1]), 0.0f);
    }
    EXPECT_EQ(placed + traffic->pool.size(), 40u);
}

}  // namespace
