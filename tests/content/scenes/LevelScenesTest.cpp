/*
 * Checks the maps from their road data up to complete races run without a window. The first tests
 * measure the road loops and the map configs as plain data. The ride tests boot the systems, start
 * a race and then step the runner, reading the bike, level and progress that the race fixture
 * holds. Scripted keys and hand-raised bonus events take the player's place, so a test decides
 * when a coin or bonus arrives. Coins are followed from the run's record into the wallet, across a
 * reset, a scene change and a quit.
 */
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
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Sprite.h"
#include "engine/scenes/SceneManager.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"
#include "game/maps/MapConfig.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/currency/CurrencyManager.h"
#include "game/levels/LevelController.h"
#include "game/levels/TimeScaleController.h"
#include "game/levels/TunnelLightDisabler.h"
#include "game/levels/VehicleRecordsListener.h"
#include "game/levels/bonuses/Bonus.h"
#include "game/levels/bonuses/BonusViewSystem.h"
#include "game/levels/bonuses/TemporaryBonusView.h"
#include "game/levels/ui/LevelView.h"
#include "game/levels/ui/RestartPanel.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/FollowerCamera.h"
#include "game/screenview/ScreenView.h"
#include "game/screenview/ScreenViewManager.h"
#include "game/traffic/TrafficController.h"
#include "game/vehicles/PlayerController.h"
#include "content/support/RaceSceneFixture.h"
#include "support/EngineFixture.h"

namespace {

using Content::Levels::LevelRoad;
using Engine::Vector3;
using Game::Scripts::Levels::LevelController;
using Game::Scripts::Levels::TimeScaleController;
using Game::Scripts::Levels::TunnelLightDisabler;
using Game::Scripts::Maps::MapConfig;
using Game::Scripts::Vehicles::SplinePlayerMotorcycle;

// What Measure finds out about a road. minRadius starts huge and the others at zero, so a road
// without a bend or a slope keeps those values.
struct RoadFigures {
    float length = 0;
    float minRadius = 1e9f;  // m, over 20 m chords
    float maxGrade = 0;
    float startStraight = 0;  // m from the start before the heading turns by 1 degree
};

// Walks the path twice: in 20 m steps for the tightest bend and the steepest grade, then metre by
// metre for the straight at the start. The first step asks for a point 20 m before the start and
// the last reaches past the end, so the path should be a closed loop, which the caller asserts
// first.
RoadFigures Measure(const Engine::VertexPath& path) {
    RoadFigures f;
    f.length = path.Length();
    const float step = 20.0f;
    for (float d = 0; d < f.length; d += step) {
        const Vector3 a = path.GetPointAtDistance(d - step), b = path.GetPointAtDistance(d),
                      c = path.GetPointAtDistance(d + step);
        // Circumradius of the three points, flattened.
        const Vector3 ab(b.x - a.x, 0, b.z - a.z), bc(c.x - b.x, 0, c.z - b.z), ac(c.x - a.x, 0, c.z - a.z);
        // The cross product is twice the triangle's area, so the circumradius, the product of the
        // sides over four times the area, becomes that product over 2 * cross. Two 20 m chords at
        // a right angle give cross 400 and 20 * 20 * 28.28 / 800 = 14.14 m.
        const float cross = std::fabs(ab.x * bc.z - ab.z * bc.x);
        // Three points in a line have no circle and would divide by zero; they are skipped and
        // leave minRadius as it was.
        if (cross > 1e-4f) f.minRadius = std::min(f.minRadius, ab.Magnitude() * bc.Magnitude() * ac.Magnitude() / (2 * cross));
        const float run = Vector3(c.x - b.x, 0, c.z - b.z).Magnitude();
        // Rise over horizontal run, uphill and downhill alike: 1.6 m of height over 20 m gives
        // 0.08. Coinciding points are skipped to avoid a division by zero.
        if (run > 0) f.maxGrade = std::max(f.maxGrade, std::fabs(c.y - b.y) / run);
    }
    // The direction is flattened before it is normalized, so a slope on the straight doesn't count
    // as a turn.
    auto heading = [&](float d) {
        const Vector3 t = path.GetDirectionAtDistance(d);
        return Vector3(t.x, 0, t.z).Normalized();
    };
    for (float d = 0; d < f.length; d += 1.0f) {
        // Both vectors have unit length, so their dot product is the cosine of the angle between
        // them and falls below cos(1 degree), about 0.99985, once the road has turned further.
        // startStraight then keeps the last distance that passed.
        if (Vector3::Dot(heading(0), heading(d)) < std::cos(1.0f * Engine::Mathf::Deg2Rad)) break;
        f.startStraight = d;
    }
    return f;
}

TEST(LevelRoadsTest, EveryMapIsADistinctRideableLoop) {
    const auto& levels = Content::Levels::LevelRoads();
    ASSERT_EQ(levels.size(), 7u);
    // These sets gather what differs between the maps; their sizes are compared after the loop to
    // show that the maps are not copies of each other.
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
        // A dot product above 0.999 keeps the start within about 2.6 degrees of the forward axis.
        EXPECT_GT(Vector3::Dot(path.GetDirectionAtDistance(0), Vector3::Forward()), 0.999f);
        // At least one lane has to run along the path, since that is the way the player rides.
        EXPECT_LT(level.layout.reversedLaneCount, level.layout.laneCount);
        laneCounts.insert(level.layout.laneCount);
        twoWay.insert(level.layout.reversedLaneCount > 0);
        // Lengths are compared in whole hundreds of metres: 4250 m becomes 42. Two maps whose
        // lengths fall into the same hundred fail the check below, even if they differ by some
        // metres.
        lengths.insert(static_cast<int>(f.length / 100.0f));
    }
    EXPECT_GE(laneCounts.size(), 3u);
    // Two entries mean that both true and false were seen, so there are one-way and two-way maps.
    EXPECT_EQ(twoWay.size(), 2u);
    EXPECT_EQ(lengths.size(), levels.size());
    // Compares addresses: the lookup has to return the entry of the list itself, not a copy.
    EXPECT_EQ(Content::Levels::FindLevelRoad("Level_3"), &levels[2]);
    EXPECT_EQ(Content::Levels::FindLevelRoad("Garage"), nullptr);
}

class MapConfigTest : public TestSupport::EngineTest {
protected:
    // Loaded configs are kept by the resource system, so they are dropped after each test, once
    // the engine has been torn down, and the next test loads its own.
    void TearDown() override {
        EngineTest::TearDown();
        Engine::Resources::UnloadAll();
    }
};

TEST_F(MapConfigTest, EveryLevelHasAMapConfigWithItsSceneHashPriceAndPicture) {
    // Starting at -1 lets a free first map pass the strict comparison, 0 > -1, while each later
    // map has to cost more than the one before it.
    int lastPrice = -1;
    std::set<std::string> names;
    for (const auto& level : Content::Levels::LevelRoads()) {
        SCOPED_TRACE(level.sceneName);
        auto* config = Engine::Resources::Load<MapConfig>(Content::Levels::MapConfigName(level));
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->sceneName(), level.sceneName);
        EXPECT_EQ(config->id(), MapConfig::StringToId(level.sceneName));
        // Zero is the id of a config without a scene name, as the next test shows, so no real map
        // may hash to it.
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
    // Fewer than seven names would mean that two maps share a display name.
    EXPECT_EQ(names.size(), 7u);
    EXPECT_LE(Engine::Resources::Load<MapConfig>("MapConfig_Level_1")->buyPrice(), 0);  // the first map is free
}

TEST_F(MapConfigTest, AConfigWithoutASceneNameKeepsHashZero) {
    MapConfig config;
    // The config is built here and not loaded, so the test calls the hook itself.
    config.OnAfterDeserialize();
    EXPECT_EQ(config.id(), 0);
    EXPECT_EQ(config.backgroundSprite(), nullptr);
    EXPECT_EQ(MapConfig::GetRecordsPrefsKey("3"), "3_Records");
}

using ContentTests::RaceSceneTest;

// The parameter is an index into LevelRoads(), counted from 0, so parameter 0 is Level_1.
class LevelSceneRideTest : public RaceSceneTest, public ::testing::WithParamInterface<int> {};

// Each map loads with its road and its race: the start sequence spawns the selected bike on the road, binds it
// to the player controller and the race camera and shows the game HUD; a straight full-gas ride of 10 s from the
// start line (where the test puts the bike) on the empty road stays upright on it.
TEST_P(LevelSceneRideTest, TheRaceStartsOnTheRoadAndRidesTenSecondsStraightWithoutACrash) {
    // This local name hides the fixture's level controller, which is why the controller is written
    // as this->level further down.
    const LevelRoad& level = Content::Levels::LevelRoads()[static_cast<size_t>(GetParam())];
    BootSystems(true);
    // Has to be set before StartRace, because the start sequence reads the selection when it
    // spawns the bike.
    progress->SelectedBike = "Bike_2";
    StartRace(level.sceneName);
    auto* road = Engine::GameObject::Find("Road");
    ASSERT_NE(road, nullptr);
    auto* holder = road->GetComponent<Engine::PathHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(road->GetComponent<Engine::MeshCollider>(), nullptr);
    EXPECT_NE(Engine::GameObject::Find("Barriers"), nullptr);
    // A map without a tunnel has an end that is not past its start; the scene must hold a tunnel
    // object exactly when the range isn't empty. The light disablers below follow the same rule.
    EXPECT_EQ(Engine::GameObject::Find("Tunnel") != nullptr, level.tunnelEnd > level.tunnelStart);
    auto& path = holder->Path();

    // rfind with position 0 tests for a prefix, since a spawned object's name can carry a suffix
    // such as "(Clone)".
    EXPECT_EQ(bike->gameObject()->Name().rfind("Bike_2", 0), 0u);
    // The bike's place is projected back onto the path, so the next two checks hold wherever the
    // race puts it: within half a metre of the line and heading along it to within about 8
    // degrees.
    const auto onPath = path.FastClosestDistance(bike->transform()->Position());
    EXPECT_LT(Vector3::Distance(bike->transform()->Position(), path.GetPointAtDistance(onPath.distance)), 0.5f);
    EXPECT_GT(Vector3::Dot(bike->transform()->Forward(), path.GetDirectionAtDistance(onPath.distance)), 0.99f);
    EXPECT_EQ(this->level->playerController()->vehicle(), bike);
    EXPECT_EQ(this->level->cameraController()->activeBehaviour(), this->level->m_followerCamera.Get());
    ASSERT_NE(CurrentView(), nullptr);
    EXPECT_EQ(CurrentView()->gameObject()->Name(), "GameView");
    EXPECT_FALSE(Find<TimeScaleController>()->IsTimeFrozen());
    EXPECT_NE(Engine::GameObject::Find("Directional Light"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("StreetLights") != nullptr, level.night);
    size_t disablers = 0;
    for (auto* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
        disablers += root->GetComponentsInChildren<TunnelLightDisabler>().size();
    EXPECT_EQ(disablers > 0, level.tunnelEnd > level.tunnelStart);

    // The road to itself: the traffic is switched off for the straight ride.
    auto* traffic = Find<Game::Scripts::Traffic::TrafficController>();
    ASSERT_NE(traffic, nullptr);
    traffic->SetForcedNoEnableTraffic(true);
    traffic->DisableAllActiveBots();
    // Comes after the spawn checks, which would otherwise measure this placement and not the one
    // made by the start sequence.
    bike->Teleport(&path, 0.0f);
    Content::Ride::HeadlessRide ride;
    std::string error;
    // Each script line gives a time in seconds and an action. The gas goes down at 0 and is never
    // released, and nothing steers.
    ASSERT_TRUE(ride.LoadScript("0 key UpArrow down\n", error)) << error;
    ASSERT_TRUE(ride.Attach());
    Runner().RunSeconds(10.0f);
    const auto report = ride.Report();
    EXPECT_FALSE(report.crashed);
    // 150 m in 10 s is an average of 15 m/s, or 54 km/h, so a bike that hardly pulls away fails.
    EXPECT_GT(report.distance, 150.0f);
    // An up vector with y above 0.9 allows a tilt of about 26 degrees at most.
    EXPECT_GT(bike->transform()->Up().y, 0.9f);
    ASSERT_TRUE(report.race.has_value());
    EXPECT_FALSE(report.race->restartPanelShown);
}

// Range excludes its end, so this runs indexes 0 to 6. It has to grow with the list of roads: a
// map added there is not ridden until the range covers it. The scene names serve as test names,
// which works because they hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, LevelSceneRideTest, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(Content::Levels::LevelRoads()[static_cast<size_t>(param.param)].sceneName);
                         });

// The first race holds time still behind the steering choice until its button is pressed.
TEST_F(RaceSceneTest, TheFirstRaceWaitsForTheSteeringChoice) {
    // Passing false leaves the steering choice still to be made; the other races here pass true
    // and go straight to the game view.
    BootSystems(false);
    StartRace("Level_1");
    EXPECT_EQ(bike->gameObject()->Name().rfind("Bike_1", 0), 0u);  // nothing selected: the first motorcycle
    auto* timeScale = Find<TimeScaleController>();
    EXPECT_TRUE(timeScale->IsTimeFrozen());
    ASSERT_NE(CurrentView(), nullptr);
    EXPECT_EQ(CurrentView()->gameObject()->Name(), "SteeringChoice");
    auto* choice = Engine::GameObject::Find("Continue");
    ASSERT_NE(choice, nullptr);
    // Raising the click event stands in for the press, so no pointer position or layout is
    // involved.
    choice->GetComponent<Engine::Button>()->onClick().Raise();
    EXPECT_FALSE(timeScale->IsTimeFrozen());
    EXPECT_EQ(CurrentView()->gameObject()->Name(), "GameView");
    EXPECT_TRUE(progress->GameSettings.IsSteeringSelectedFirstTime);
}

// Riding across the road into the barrier crashes the bike; the crash camera takes over and 2 s later the restart panel
// shows. A coin pick-up counts into the run, and the reset banks the run into the wallet and starts afresh.
TEST_F(RaceSceneTest, ACrashShowsTheRestartPanelAndTheResetBanksTheRun) {
    BootSystems(true);
    StartRace("Level_1");
    auto& path = Engine::GameObject::Find("Road")->GetComponent<Engine::PathHolder>()->Path();
    // On the right forward lane, from where a hard left crosses the road into the far barrier.
    bike->Teleport(&path, 0.0f);
    const auto& layout = Content::Levels::FindLevelRoad("Level_1")->layout;
    // Teleport puts the bike on the path line, so the body is then moved sideways onto the last
    // lane. Lanes count from 0 at the left, which makes laneCount - 1 the rightmost.
    bike->rigidbody()->SetPosition(Content::Road::PointOnRoad(path, 0.0f, Content::Road::LaneOffset(layout, layout.laneCount - 1)));
    const int32_t before = Wallet();
    Content::Ride::HeadlessRide ride;
    std::string error;
    // The left key is held for the first two seconds and then released, while the gas stays down
    // until the crash.
    ASSERT_TRUE(ride.LoadScript("0 key UpArrow down\n0 key LeftArrow down\n2 key LeftArrow up\n", error)) << error;
    ASSERT_TRUE(ride.Attach());
    // The pick-up event is raised by hand, so the run holds exactly 500 coins without the bike
    // having to meet a bonus on the road.
    Game::Scripts::Levels::Bonus::OnBonusPickUp.Raise(Game::Scripts::Levels::BonusType::Points500);
    auto* records = level->vehicleRecordsListener();
    EXPECT_EQ(records->ScoreRecord(), 500);
    auto* panel = level->m_view->m_restartPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->gameObject()->ActiveSelf());
    // The limit counts steps, 50 to a second, so the bike has 15 s to crash. The wait for the
    // panel below allows 3 s, a second more than its delay.
    ASSERT_TRUE(Runner().RunUntil([&] { return bike->Crushed(); }, 50 * 15));
    EXPECT_NE(level->cameraController()->activeBehaviour(), level->m_followerCamera.Get());
    ASSERT_TRUE(Runner().RunUntil([&] { return panel->gameObject()->ActiveInHierarchy(); }, 50 * 3));
    Runner().Step();
    EXPECT_TRUE(ride.Report().crashed);
    EXPECT_TRUE(ride.Report().race->restartPanelShown);
    // The expected delay is 2 s; the tenth below it leaves room for five steps between an event
    // and its being recorded.
    EXPECT_GE(ride.Report().race->restartPanelAt - ride.Report().crashedAt, 1.9f);
    // The crash alone pays nothing: the coins stay in the run until the reset.
    EXPECT_EQ(Wallet(), before);

    level->ReloadLevel();
    EXPECT_EQ(Wallet(), before + 500);
    // The record is emptied as the coins move to the wallet, so the same 500 can't be banked again
    // at the end of the next run.
    EXPECT_EQ(records->ScoreRecord(), 0);
    EXPECT_FALSE(bike->Crushed());
    EXPECT_EQ(level->cameraController()->activeBehaviour(), level->m_followerCamera.Get());
    Runner().Step();
    EXPECT_EQ(CurrentView()->gameObject()->Name(), "GameView");
    // The ride's report keeps what the finished run earned, although the level's own record is
    // back at zero.
    EXPECT_EQ(ride.Report().race->runCoins, 500);
    EXPECT_EQ(ride.Report().race->pickups, 1);

    // The next run is banked when its scene ends, and the wallet carries into the next race.
    Game::Scripts::Levels::Bonus::OnBonusPickUp.Raise(Game::Scripts::Levels::BonusType::Points1500);
    // 1500 and not 2000: the new run starts counting from zero after the reset.
    EXPECT_EQ(records->ScoreRecord(), 1500);
    Engine::SceneManager::LoadScene("Level_1");
    // While the scene changes, the instance can be null or still the old level, so the wait ends
    // when a different one appears. The old pointer is just compared and must not be followed
    // after this.
    ASSERT_TRUE(Runner().RunUntil([&] { return LevelController::Instance() && LevelController::Instance() != level; }, 20));
    // Both runs are in: 500 from the reset and 1500 from the scene change.
    EXPECT_EQ(Wallet(), before + 2000);
}

// A temporary bonus shows its timer icon, which flies to its slot in the row of running bonuses (after those
// started before it) and goes when the bonus ends; an instant bonus shows none.
TEST_F(RaceSceneTest, APickedUpBonusShowsItsTimerIconUntilTheBonusEnds) {
    using Game::Scripts::Levels::Bonus;
    using Game::Scripts::Levels::BonusType;
    using Game::Scripts::Levels::TemporaryBonusView;
    BootSystems(true);
    StartRace("Level_1");
    auto* views = Find<Game::Scripts::Levels::BonusViewSystem>();
    ASSERT_NE(views, nullptr);
    // Finds the view for a bonus type, skipping empty entries, and returns null if there is none;
    // the loop below asserts that each type has one before the other checks use it.
    auto icon = [&](BonusType type) -> TemporaryBonusView* {
        for (const auto& view : views->_temporaryBonusViews)
            if (view && view->BonusType() == type) return view.Get();
        return nullptr;
    };
    // All three signs have to agree, so an icon that animates but is fully transparent doesn't
    // count as shown.
    auto shown = [](TemporaryBonusView* view) {
        return view->IsAnimating() && view->_magnet->gameObject()->ActiveSelf() && view->_canvasGroup->Alpha() > 0.0f;
    };
    const BonusType temporary[] = {BonusType::DoublePoints, BonusType::MaxPower, BonusType::NoTraffic,
                                   BonusType::FastMotion, BonusType::SlowMotion};
    // The views exist before a bonus is picked up and are merely hidden, so a pick-up shows an
    // icon that is already there.
    for (BonusType type : temporary) {
        SCOPED_TRACE(static_cast<int>(type));
        ASSERT_NE(icon(type), nullptr);
        EXPECT_EQ(icon(type)->_canvasGroup->Alpha(), 0.0f);
        EXPECT_FALSE(icon(type)->_magnet->gameObject()->ActiveSelf());
    }

    // The instant bonus comes first; the check over the temporary types below shows that it lit
    // none of their icons.
    Bonus::OnBonusPickUp.Raise(BonusType::Points500);
    Bonus::OnBonusPickUp.Raise(BonusType::NoTraffic);  // 10 s
    Runner().RunSeconds(0.5f);
    Bonus::OnBonusPickUp.Raise(BonusType::DoublePoints);  // 5 s
    Runner().RunSeconds(2.0f);
    auto* noTraffic = icon(BonusType::NoTraffic);
    auto* doublePoints = icon(BonusType::DoublePoints);
    for (BonusType type : temporary)
        EXPECT_EQ(shown(icon(type)), type == BonusType::NoTraffic || type == BonusType::DoublePoints)
            << static_cast<int>(type);
    // The filler shows the share of time left. Two of the five seconds have passed, so (5 - 2) / 5
    // = 0.6, and the tolerance of 0.02 is worth 0.1 s.
    EXPECT_NEAR(doublePoints->_filler->FillAmount(), 0.6f, 0.02f);
    for (auto* view : {noTraffic, doublePoints})
        EXPECT_LT(Vector3::Distance(view->transform()->Position(), view->_magnet->transform()->Position()), 1.0f);
    // The bonus that started half a second earlier stands further left in the row.
    EXPECT_LT(noTraffic->transform()->Position().x, doublePoints->transform()->Position().x);

    // This brings the double points to 5.1 s, just past their 5 s, and the traffic bonus to 5.6 s
    // of its 10, so one icon has gone while the other still runs.
    Runner().RunSeconds(3.1f);
    EXPECT_FALSE(doublePoints->IsAnimating());
    EXPECT_EQ(doublePoints->_canvasGroup->Alpha(), 0.0f);
    EXPECT_FALSE(doublePoints->_magnet->gameObject()->ActiveSelf());
    EXPECT_TRUE(shown(noTraffic));
}

// Quitting in the middle of a run banks its coins before the quit saves the store, so the next start has them.
TEST_F(RaceSceneTest, QuittingMidRunKeepsTheRunsCoinsInTheSavedStore) {
    BootSystems(true);
    StartRace("Level_1");
    const int32_t before = Wallet();
    Game::Scripts::Levels::Bonus::OnBonusPickUp.Raise(Game::Scripts::Levels::BonusType::Points500);
    Runner().Step();
    Runner().Quit();
    runner.reset();  // tears the engine down; only the saved file is left
    // The preferences are read back from disk before the second boot, so the wallet compared below
    // comes from the file and not from memory.
    Engine::Prefs::Load();
    BootSystems(true);
    EXPECT_EQ(Wallet(), before + 500);
}

// The night map's sun goes dark while the bike is inside the tunnel and comes back outside it.
TEST_F(RaceSceneTest, TheTunnelDarkensTheSunWhileTheBikeIsInside) {
    const LevelRoad& night = *Content::Levels::FindLevelRoad("Level_5");
    ASSERT_TRUE(night.night);
    BootSystems(true);
    StartRace(night.sceneName);
    auto& path = Engine::GameObject::Find("Road")->GetComponent<Engine::PathHolder>()->Path();
    auto* sun = Engine::GameObject::Find("Directional Light")->GetComponent<Engine::Light>();
    // Read while the bike is still at its start. The last check compares with this value exactly,
    // so leaving the tunnel has to restore the old intensity in full.
    const float daylight = sun->Intensity();
    EXPECT_GT(daylight, 0.0f);
    bike->Teleport(&path, 0.5f * (night.tunnelStart + night.tunnelEnd));
    // Five frames give the level time to notice the new position, as moving the bike doesn't
    // change the light by itself.
    Runner().RunFrames(5);
    EXPECT_EQ(sun->Intensity(), 0.0f);
    bike->Teleport(&path, night.tunnelStart - 200.0f);
    Runner().RunFrames(5);
    EXPECT_EQ(sun->Intensity(), daylight);
}

}  // namespace
