/*
 * Drives single traffic cars along straight roads and checks braking, crashes, lane changes and
 * lights. A case builds a road, starts a car some way along it, often places a body ahead, and
 * then steps the runner. The car's own speed fields are in km/h while rigidbody velocities are in
 * m/s, hence the divisions by 3.6. Loops that rebuild the scene call ResetEngine first, so road,
 * car and lead have to be made anew in each pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "game/oldtraffic/OldTrafficSupport.h"

using namespace Engine;
using Game::Scripts::OldTraffic::Bot;
using Game::Scripts::OldTraffic::Traffic;

namespace {

// Vertices every `spacing` metres from the origin along the heading.
VertexPath StraightRoad(int metres, int spacing = 1, const Vector3& heading = Vector3::Forward()) {
    std::vector<Vector3> points;
    // The last vertex lies at or before the asked length: a length that is not a multiple of the
    // spacing ends short of it.
    for (int i = 0; i <= metres; i += spacing) points.push_back(heading * static_cast<float>(i));
    return VertexPath(std::move(points), false);
}

class BotTest : public OldTrafficTests::OldTrafficTest {
protected:
    // A car started at 100 m of a straight road, idle for its first frame as a pooled car is.
    Bot* StartedBot(float kmh) {
        road = MakeRoad(StraightRoad(1000));
        Bot* bot = botTemplate.Instantiate()->GetComponent<Bot>();
        Runner().Step();
        bot->StartBot(100.0f, 0.0f, kmh, road, false);
        return bot;
    }

    // A car-sized body, its centre `ahead` metres in front of the bot's origin.
    Rigidbody* Lead(float ahead, int layer) {
        Application::BuildScope scope;
        auto* go = GameObject::Create("Lead");
        go->SetLayer(layer);
        // StartedBot puts the car at 100 m on a road along z, so the offset is counted from there.
        go->transform()->SetPosition({0.0f, 0.0f, 100.0f + ahead});
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({2.0f, 1.5f, 4.0f});
        // Raised by half the 1.5 m height, so the box rests on the road at y = 0.
        box->SetCenter({0.0f, 0.75f, 0.0f});
        box->SetIsTrigger(true);  // no crash: this is about the speed
        // Callers chain straight on the result, so the body is also kept here for those that need
        // its box or object later.
        lead = body;
        return body;
    }

    PathHolder* road = nullptr;
    Rigidbody* lead = nullptr;
};

struct BrakeCase {
    const char* name;
    float ahead;         // metres from our origin to the lead's centre; our front and its rear are 2 m off them
    float expectedRate;  // km/h per second
};

// The rate falls from 200 at no distance to 10 at 14 m, with the distance taken from the cast and
// not between centres. A lead centred 9.5 m ahead has its rear at 7.5 m and reads as 7 m, half of
// 14, which gives 105.
TEST_F(BotTest, BrakesTowardThreeBelowTheCarAheadFasterTheNearerItIs) {
    const std::vector<BrakeCase> cases = {
        {"touching: 200", 2.4f, 200.0f},
        {"7 m off the cast: 200 - 190 x 0.5", 9.5f, 105.0f},
        {"14 m or more: 10", 17.0f, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        Bot* bot = StartedBot(100.0f);
        Lead(c.ahead, OldTrafficTests::kTrafficLayer)->SetVelocity({0.0f, 0.0f, 50.0f / 3.6f});
        Runner().Step();
        // The lead does 50 km/h and the target is three below it.
        EXPECT_NEAR(bot->needSpeed, 47.0f, 1e-3f);
        // A single step is enough to show the rate: the drop from 100 is the rate times the step
        // length.
        EXPECT_NEAR(bot->speed, 100.0f - c.expectedRate * OldTrafficTests::kFixedStep, 0.02f);
    }
}

TEST_F(BotTest, KeepsItsOwnSpeedWhenNothingIsAheadInReachOrOnTheDetectorLayers) {
    struct Case {
        const char* name;
        float ahead;
        int layer;
    };
    const std::vector<Case> cases = {
        {"beyond the 15 m cast", 20.0f, OldTrafficTests::kTrafficLayer},
        {"on a layer the cast ignores", 5.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        Bot* bot = StartedBot(100.0f);
        Lead(c.ahead, c.layer)->SetVelocity({0.0f, 0.0f, 50.0f / 3.6f});
        // The far lead has its rear 18 m ahead. Five frames of 0.02 s close that by about 1.4 m,
        // so it stays beyond the cast throughout.
        Runner().RunFrames(5);
        EXPECT_FLOAT_EQ(bot->speed, 100.0f);
        EXPECT_FLOAT_EQ(bot->needSpeed, 100.0f);
        EXPECT_NEAR(bot->rigidbody()->Velocity().z, 100.0f / 3.6f, 1e-3f);
    }
}

TEST_F(BotTest, ACrashLastsEightToElevenWholeSecondsThenTheCarDrivesOn) {
    for (int32_t seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(seed);
        ResetEngine();
        // Seeded after the reset and before the car is made, so each pass draws a repeatable crash
        // time.
        Random::Global().InitState(seed);
        Bot* bot = StartedBot(50.0f);
        // With 2 m from centre to bumper on both cars, centres 2.5 m apart already overlap, so
        // contact does not depend on the drive. Being kinematic, the body is not pushed away.
        Lead(2.5f, 0)->SetIsKinematic(true);
        lead->GetComponent<BoxCollider>()->SetIsTrigger(false);
        ASSERT_TRUE(Runner().RunUntil([&] { return bot->crash; }, 50));
        const float crashedAt = Time::time();
        // The obstacle is removed, or the car would meet it again when it drives on.
        lead->gameObject()->SetActive(false);
        Runner().Step();
        EXPECT_EQ(bot->LLight->Color(), Color::Yellow());
        EXPECT_EQ(bot->RLight->Color(), Color::Yellow());

        // The limit is 12 s at 50 frames per second plus ten frames, a little above the longest
        // crash, so one that never ends fails here.
        ASSERT_TRUE(Runner().RunUntil([&] { return !bot->crash; }, 12 * 50 + 10));
        const float lasted = Time::time() - crashedAt;
        EXPECT_GE(lasted, 7.97f);
        EXPECT_LE(lasted, 11.05f);
        // The length may miss a whole second by no more than two frames, so 8.5 s would fail.
        EXPECT_NEAR(lasted, std::round(lasted), 0.05f);
        Runner().RunFrames(50);
        EXPECT_EQ(bot->LLight->Color(), Color::Red());
        EXPECT_GT(bot->speed, 0.0f);
    }
}

TEST_F(BotTest, ContactWithLayerSevenIsNoCrash) {
    Bot* bot = StartedBot(50.0f);
    // Solid and overlapping as in the crash test, so the layer is what keeps the car from
    // crashing.
    Lead(2.5f, 7)->SetIsKinematic(true);
    lead->GetComponent<BoxCollider>()->SetIsTrigger(false);
    Runner().RunFrames(25);
    EXPECT_FALSE(bot->crash);
}

// A standing car has no movement to take a heading from. The road runs along x because on a road
// along z a heading reset to the default would go unnoticed.
TEST_F(BotTest, AStandingCarKeepsItsHeading) {
    road = MakeRoad(StraightRoad(1000, 1, Vector3::Right()));
    Bot* bot = botTemplate.Instantiate()->GetComponent<Bot>();
    Runner().Step();
    bot->StartBot(100.0f, 0.0f, 0.0f, road, false);
    Runner().RunFrames(10);
    EXPECT_NEAR(bot->transform()->Forward().x, 1.0f, 1e-4f);
}

TEST_F(BotTest, AnOncomingCarDrivesDownThePathBetweenSparseVertices) {
    road = MakeRoad(StraightRoad(1000, 10));
    Bot* bot = botTemplate.Instantiate()->GetComponent<Bot>();
    Runner().Step();
    // 503 m lies between the vertices at 500 and 510, so snapping to a vertex would miss the
    // expected distance. 72 km/h is 20 m/s and an oncoming car counts down: 503 - 40 = 463.
    bot->StartBot(503.0f, 0.0f, 72.0f, road, true);
    Runner().RunFrames(100);  // 2 s at 20 m/s
    EXPECT_NEAR(bot->closestDistance.distance, 463.0f, 1.0f);
    EXPECT_NEAR(bot->transform()->Forward().z, -1.0f, 1e-3f);
}

TEST_F(BotTest, LightsSignalTheLaneChangeSideAndBrighterTailLightsWhileBraking) {
    struct Case {
        const char* name;
        float lead;     // metres ahead of a car at 50 km/h; 0 for none
        float newLine;  // the lane value it changes to; its own (0) for none
        Color left, right;
        float leftIntensity, rightIntensity;  // -1: blinking, 1.1 or 0
    };
    const std::vector<Case> cases = {
        {"cruising", 0.0f, 0.0f, Color::Red(), Color::Red(), 0.9f, 0.9f},
        {"braking for the car ahead", 9.5f, 0.0f, Color::Red(), Color::Red(), 1.2f, 1.2f},
        {"to a lower lane value: the left signal", 0.0f, -4.0f, Color::Yellow(), Color::Red(), -1.0f, 0.9f},
        {"to a higher lane value: the right signal", 0.0f, 4.0f, Color::Red(), Color::Yellow(), 0.9f, -1.0f},
    };
    auto expectIntensity = [](const Light* light, float expected) {
        if (expected >= 0.0f)
            EXPECT_FLOAT_EQ(light->Intensity(), expected);
        else
            EXPECT_TRUE(light->Intensity() == 0.0f || light->Intensity() == 1.1f) << light->Intensity();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        Bot* bot = StartedBot(100.0f);
        if (c.lead > 0.0f) Lead(c.lead, OldTrafficTests::kTrafficLayer)->SetVelocity({0.0f, 0.0f, 50.0f / 3.6f});
        if (c.newLine != 0.0f) {
            // The change is started by hand through these two fields, so no traffic object is
            // needed. The car is in lane value 0, so the sign of the new value gives the side.
            bot->newLine = c.newLine;
            bot->changingLine = true;
        }
        // Checked after each of the steps, since the colours have to hold while a signal blinks
        // between its two intensities.
        for (int i = 0; i < 4; ++i) {
            Runner().Step();
            EXPECT_EQ(bot->LLight->Color(), c.left);
            EXPECT_EQ(bot->RLight->Color(), c.right);
            expectIntensity(bot->LLight.Get(), c.leftIntensity);
            expectIntensity(bot->RLight.Get(), c.rightIntensity);
        }
    }
}

// On a road along world x the side check looks beside the car, its length along the road.
TEST_F(BotTest, TheSideCheckLiesAlongTheCarOnARoadAcrossTheWorld) {
    // The car drives in lane -2, with 2 on its right and -6 on its left. The blocking row makes
    // the length matter: a 4 m car centred 3 m ahead spans 1 to 5 m and overlaps the front metre
    // of ours.
    struct Case {
        const char* name;
        float along;    // metres ahead of the car of a parked car's centre
        float lateral;  // metres right of the car
        float newLine;  // where the change goes: to the right (2) or, blocked there, to the left (-6)
    };
    const std::vector<Case> cases = {
        {"nothing beside: to the right", 0.0f, 0.0f, 2.0f},
        {"a car in the next lane 3 m ahead blocks the right", 3.0f, 4.0f, -6.0f},
        {"a car two lanes over leaves the right clear", 0.0f, 8.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        road = MakeRoad(StraightRoad(1000, 1, Vector3::Right()));
        Traffic* traffic = nullptr;
        Bot* bot = nullptr;
        {
            Application::BuildScope scope;
            traffic = GameObject::Create("Traffic")->AddComponent<Traffic>();
            traffic->botsAmount = -1;
            traffic->path = road;
            traffic->lines = {-6.0f, -2.0f, 2.0f, 6.0f};
            bot = botTemplate.Instantiate()->GetComponent<Bot>();
            bot->traffic = traffic;
        }
        Runner().Step();
        traffic->trafficDistPos = {300.0f};  // the car at 100 m is in range and clear of the spawn point
        bot->StartBot(100.0f, -2.0f, 0.0f, road, false);
        // Index 1 is the place of -2 in the lane list and has to match the lane value given to
        // StartBot.
        traffic->InsertBotToLineList(bot, 100.0f, 1);
        // Zero for both offsets means no parked car, as it would otherwise stand inside ours.
        if (c.along != 0.0f || c.lateral != 0.0f) {
            Application::BuildScope scope;
            auto* parked = GameObject::Create("Parked");
            // Right of a car heading along +x is world -z, so Back() moves the parked car
            // sideways: 4 m is one lane over, 8 m is two.
            parked->transform()->SetPositionAndRotation(
                bot->transform()->Position() + Vector3::Right() * c.along + Vector3::Back() * c.lateral,
                Quaternion::LookRotation(Vector3::Right()));
            auto* box = parked->AddComponent<BoxCollider>();
            box->SetSize({2.0f, 1.5f, 4.0f});
            box->SetCenter({0.0f, 0.75f, 0.0f});
        }
        Runner().Step();
        // The side check is laid along the car, so the heading is confirmed before the lane change
        // is asked for.
        ASSERT_NEAR(bot->transform()->Forward().x, 1.0f, 1e-4f);
        bot->ChangeLine();
        ASSERT_TRUE(bot->changingLine);
        EXPECT_EQ(bot->newLine, c.newLine);
    }
}

TEST(BotLanes, NearestLaneIndex) {
    const std::vector<float> lanes = {-6.0f, -2.0f, 2.0f, 6.0f};
    struct Case {
        float value;
        int32_t index;
    };
    // -3.9 is 1.9 from -2 and 2.1 from -6, so it belongs to index 1. Values far outside the road
    // fall to the outermost lane on their side.
    for (const Case& c : std::vector<Case>{{-6.0f, 0}, {2.0f, 2}, {1.9f, 2}, {-3.9f, 1}, {40.0f, 3}, {-40.0f, 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Bot::NearestLaneIndex(lanes, c.value), c.index);
    }
    // Without lanes there is no nearest one, and the result is -1, which a caller must not use as
    // an index.
    EXPECT_EQ(Bot::NearestLaneIndex({}, 1.0f), -1);
}

}  // namespace
