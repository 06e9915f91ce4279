/*
 * Runs a whole race scene through its start sequence and checks the order and frame of the noted
 * steps, as well as what happens when a step fails or an object disappears midway. Test doubles, a
 * view callback and event listeners write into one shared trace through a global pointer, so steps
 * of unrelated classes end up in a single ordered list. SetUp prepares the progress and the bike
 * list before a scene is built, and the sequence then moves on as the tests run frames. The last
 * test stands apart and checks the limits of the input values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/spline/PathHolder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/JsonFields.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/spline/VertexPath.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/assetsmanagement/MotorcyclesAssetsConfig.h"
#include "game/assetsmanagement/ResourceAssetProvider.h"
#include "game/cameras/CameraBehaviour.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/CameraSpawnOffsetProvider.h"
#include "game/cameras/FollowerCamera.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/gamequestsmodule/DailyQuestsEntryPoint.h"
#include "game/levels/AfterDeathLocal.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelInputHandler.h"
#include "game/levels/PlayerSpawner.h"
#include "game/levels/TimeScaleController.h"
#include "game/levels/VehicleRecordsListener.h"
#include "game/levels/ui/LevelView.h"
#include "game/levels/ui/RestartPanel.h"
#include "game/levels/ui/UserInputSelectFirstTime.h"
#include "game/netcode/NetworkView.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/race/InitRaceEvent.h"
#include "game/questsmodule/questsimplementations/visitanytrack/VisitAnyTrackEvent.h"
#include "game/screenview/CanvasScreenView.h"
#include "game/screenview/ScreenView.h"
#include "game/screenview/ScreenViewManager.h"
#include "game/screenview/ToggleState.h"
#include "game/traffic/RoadLayout.h"
#include "game/traffic/TrafficController.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "support/EngineFixture.h"
#include "support/FakeRoadBike.h"
#include "tavro/ads/AdsManager.h"
#include "tavro/core/analytics/AnalyticsManager.h"

using namespace Engine;
using namespace Game::Scripts::Levels;
using Game::QuestsModule::Scripts::Core::QuestsContext;
using Game::QuestsModule::Scripts::QuestsImplementations::Race::InitRaceEvent;
using Game::QuestsModule::Scripts::QuestsImplementations::VisitAnyTrack::VisitAnyTrackEvent;
using Game::Scripts::AssetsManagement::MotorcyclesAssetsConfig;
using Game::Scripts::Cameras::CameraBehaviour;
using Game::Scripts::Cameras::CameraController;
using Game::Scripts::Cameras::CombinedCameraSpawnOffsetProvider;
using Game::Scripts::Cameras::FollowerCamera;
using Game::Scripts::Cameras::RangeCameraSpawnOffsetProvider;
using Game::Scripts::Common::GameContext;
using Game::Scripts::Common::PlayerProgress::PlayerProgressSE;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;
using Game::Scripts::Netcode::NetworkView;
using Game::Scripts::ScreenViews::CanvasScreenView;
using Game::Scripts::ScreenViews::ScreenView;
using Game::Scripts::ScreenViews::ScreenViewManager;
using Game::Scripts::Traffic::RoadLayout;
using Game::Scripts::Traffic::TrafficController;
using Game::Scripts::Vehicles::PlayerController;
using Game::Scripts::Vehicles::VehicleConfigBase;

namespace {

// What the level did, in order, as "<frames since the first entry> <step>".
struct Trace {
    std::vector<std::string> entries;
    std::optional<int> firstFrame;
    // The first note fixes frame 0, so the numbers do not depend on how many frames ran before: a
    // first note on frame 12 and the next on frame 13 read as 0 and 1.
    void Note(const std::string& step) {
        if (!firstFrame) firstFrame = Time::FrameCount();
        entries.push_back(std::to_string(Time::FrameCount() - *firstFrame) + " " + step);
    }
};
// Set while a fixture is active. Bikes come from template functions that know no fixture, so they
// reach the trace through this pointer, and a note made while it is null is dropped.
Trace* g_trace = nullptr;
void Note(const std::string& step) {
    if (g_trace) g_trace->Note(step);
}

VehicleConfigBase& BikeConfig() {
    static VehicleConfigBase config;
    // The comma expression lets a static initialiser run the load, so the JSON is read once, on
    // the first call, and the bikes from MakeStartBike then share this one config.
    static const bool loaded = (JsonFields::FromJsonOverwrite(R"({"m_id":"bike2"})", config), true);
    (void)loaded;
    return config;
}

// A bike that notes where it is put and which gearbox mode it gets.
class StartBike : public TestSupport::FakeRoadBike {
public:
    void Teleport(VertexPath* p, float distance) override {
        FakeRoadBike::Teleport(p, distance);
        Note("teleport");
    }
    void SetAutomaticGearboxMode(int32_t mode) override { Note("gearbox " + std::to_string(mode)); }
};

GameObject* MakeStartBike() {
    auto* bike = GameObject::Create("Bike")->AddComponent<StartBike>();
    bike->m_config = &BikeConfig();
    return bike->gameObject();
}
// Registered under the paths that the RaceKey fields of the bike list name. A and B use the same
// builder, so a test tells them apart by the name of the instance.
const TemplateRegistration bikeA("Tests/StartBikeA", MakeStartBike);
const TemplateRegistration bikeB("Tests/StartBikeB", MakeStartBike);
// Resolves to an object without a vehicle component, which makes the spawn fail for another reason
// than a missing template.
const TemplateRegistration noBike("Tests/NoBike", [] { return GameObject::Create("Empty"); });

// The camera behaviour active before the level resets the camera.
class NotingCameraBehaviour : public CameraBehaviour {
public:
    void SetTarget(Transform* target) override {
        CameraBehaviour::SetTarget(target);
        Note("camera target");
    }
};

class ThrowingProvider : public Game::Scripts::AssetsManagement::IAssetProvider {
protected:
    Task<Object*> LoadObject(const std::string&, const Game::Scripts::AssetsManagement::AssetType&) override {
        throw std::runtime_error("storage gone");
        // Never reached, yet it is what makes the function a coroutine: the exception then ends up
        // in the returned task instead of leaving the call itself.
        co_return nullptr;
    }
};

class RuleOf : public AfterDeathBase {
public:
    // Counts its runs instead of acting, so that a test can prove that a rule was left alone.
    void AfterDeadLogic() override { ++calls; }
    int calls = 0;
};

// A race scene with every piece the start sequence reaches: the spawner over two bike templates on a square
// road, the player controller, traffic, time scale, records, the race camera with a spawn-offset provider, and
// the HUD with its game view, restart panel, wrong-way text and steering choice. A fresh progress document
// whose steering choice was already made and whose traffic has no bots; frames of 0.1 s. The scene starts with
// the first frame.
class LevelStartTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::SetCurrent(RuntimePlatform::Android);  // analytics are sent on phones only
        Tavro::AnalyticsManager::ResetForTests();
        Tavro::AnalyticsManager::OnLogEvent() += [this](const std::string& name,
                                                        const std::optional<Tavro::AnalyticsManager::Fields>& f) {
            // Keeps just the message of screen events. Events of another name or without fields
            // are passed over, so an empty list means that no screen was reported.
            if (name == "LogScreen" && f) analytics.push_back(std::get<std::string>(f->at("message")));
        };
        Tavro::AdsManager::ResetForTests();
        Tweens::Init(true, false, TweenLogLevel::Default);
        g_trace = &trace;
        Runner().SetFrameTime(0.1f);
        // Has to come before the lines below, since it sets the document that progress points to.
        // They change that document in place before a scene is built.
        BootProgress();
        progress->SelectedBike = "bike2";
        progress->SelectedMap = "Level_3";
        progress->GameSettings.IsSteeringSelectedFirstTime = true;
        progress->RaceSettings.TrafficMultiplier = 0.0f;
        // bike1 is the fallback because it stands first, bike2 is the selected one, and bike3 is
        // an entry that can be matched but not used.
        SetBikes(R"({"_data":[{"Key":"bike1","RaceKey":"Tests/StartBikeA"},{"Key":"bike2","RaceKey":"Tests/StartBikeB"},)"
                 R"({"Key":"bike3","RaceKey":""}]})");
        QuestsContext::EventBus().AddListener<VisitAnyTrackEvent>(onVisit);
        QuestsContext::EventBus().AddListener<InitRaceEvent>(onInitRace);
    }
    void TearDown() override {
        // The bus is shared beyond this fixture and both actions capture this, so they have to be
        // taken off before the fixture is gone.
        QuestsContext::EventBus().RemoveListener<VisitAnyTrackEvent>(onVisit);
        QuestsContext::EventBus().RemoveListener<InitRaceEvent>(onInitRace);
        NetworkView::SetInRoom(false);
        GameContext::SetAssetProvider(std::make_shared<Game::Scripts::AssetsManagement::ResourceAssetProvider>());
        EngineTest::TearDown();
        // Cleared after the base has torn down, so a note made during the teardown still finds the
        // trace, which is a member and lives until the fixture is destroyed.
        g_trace = nullptr;
        Tweens::Init(false, true, TweenLogLevel::Default);
        Tavro::AdsManager::ResetForTests();
        Tavro::AnalyticsManager::ResetForTests();
        Platform::ResetForTests();
    }

    void SetBikes(const std::string& json) {
        // Replaces the former config, to which a spawner built earlier holds a raw pointer. Call
        // this before BuildScene, and not while an older spawner may still read its config.
        bikes = std::make_unique<MotorcyclesAssetsConfig>();
        JsonFields::FromJsonOverwrite(json, *bikes);
    }
    void BootProgress() {
        PlayerProgressService* service = nullptr;
        {
            // The scope closes before Initialize is called, so the context already has its service
            // and its quests entry point when the progress is set up.
            Application::BuildScope scope;
            auto* go = GameObject::Create("Systems");
            auto* context = go->AddComponent<GameContext>();
            service = go->AddComponent<PlayerProgressService>();
            context->m_playerProgressService = service;
            context->m_dailyQuestsEntryPoint = go->AddComponent<Game::GameQuestsModule::Scripts::DailyQuestsEntryPoint>();
        }
        service->Initialize();
        progress = service->Progress();
    }

    // The scene, built in one go like a loaded scene; its components start with the next frame.
    void BuildScene(bool withSpawner = true) {
        // The components do not start while the scope is open, so their fields can be filled step
        // by step. A test can still change a piece afterwards, before it runs the first frame; the
        // traffic failure test clears the layouts that way.
        Application::BuildScope scope;
        auto* go = GameObject::Create("Level");
        player = go->AddComponent<PlayerController>();
        player->m_path = &road;
        traffic = go->AddComponent<TrafficController>();
        auto* roadHolder = go->AddComponent<Engine::PathHolder>();
        // Traffic takes the road through a holder, while the player and the spawner point at the
        // fixture's own road, which the spawner test compares by address.
        roadHolder->Path() = road;
        traffic->m_pathHolder = roadHolder;
        traffic->m_layouts = {&layout};
        timeScale = go->AddComponent<TimeScaleController>();
        records = go->AddComponent<VehicleRecordsListener>();
        level = go->AddComponent<LevelController>();
        // Without a spawner the level's field stays unset, which is one of the two ways the tests
        // reach a start without a bike.
        if (withSpawner) {
            spawner = go->AddComponent<PlayerSpawner>();
            spawner->m_motorcyclesAssetsConfig = bikes.get();
            spawner->m_path = &road;
            level->m_playerSpawner = spawner;
        }
        level->m_playerController = player;
        level->m_trafficController = traffic;
        level->m_timeScaleController = timeScale;
        level->m_vehicleRecordsListener = records;

        auto* cameraObject = GameObject::Create("Camera");
        // Active first and able to note, so a reset shows up in the trace as a camera target
        // entry. The follower starts disabled, and the level has to switch to it.
        other = cameraObject->AddComponent<NotingCameraBehaviour>();
        follower = cameraObject->AddComponent<FollowerCamera>();
        follower->SetEnabled(false);
        camera = cameraObject->AddComponent<CameraController>();
        camera->m_defaultBehaviour = other;
        auto* offsets = cameraObject->AddComponent<CombinedCameraSpawnOffsetProvider>();
        offsets->_defaultOffset = Vector3(0.0f, 3.0f, -8.0f);
        nearFifty = cameraObject->AddComponent<RangeCameraSpawnOffsetProvider>();
        // Path distances between 40 and 60 get their own offset: 50 uses (5, 2, 0), while 100
        // falls back to the default (0, 3, -8).
        nearFifty->_fromDistance = 40.0f;
        nearFifty->_toDistance = 60.0f;
        nearFifty->_offset = Vector3(5.0f, 2.0f, 0.0f);
        offsets->_cameraSpawnOffsetProviders = {nearFifty};
        level->m_cameraController = camera;
        level->m_followerCamera = follower;
        level->m_cameraSpawnOffsetProvider = offsets;

        auto* hud = UI::CreateObject("Hud")->gameObject();
        views = hud->AddComponent<ScreenViewManager>();
        gameView = UI::CreateObject("GameView", hud->transform())->gameObject()->AddComponent<ScreenView>();
        // Makes the HUD step visible in the trace, since the view itself is an ordinary
        // ScreenView.
        gameView->showing.Add([] { Note("game ui"); });
        views->m_defaultView = gameView;
        panelView = UI::CreateObject("PanelView", hud->transform())->gameObject()->AddComponent<ScreenView>();
        auto* panel = panelView->gameObject()->AddComponent<RestartPanel>();
        panel->_screenViewManager = views;
        panel->_restartPanelScreenView = panelView;
        auto* choiceObject = UI::CreateObject("Steering", hud->transform())->gameObject();
        choiceView = choiceObject->AddComponent<CanvasScreenView>();
        choiceView->m_canvasGroup = choiceObject->AddComponent<CanvasGroup>();
        choice = choiceObject->AddComponent<UserInputSelectFirstTime>();
        continueButton = UI::CreateObject("Continue", choiceObject->transform())->gameObject()->AddComponent<Button>();
        choice->_continueButton = continueButton;
        choice->_screenViewManager = views;
        choice->_canvasScreenView = choiceView;
        wrongWay = UI::CreateObject("WrongWay", hud->transform())->gameObject()->AddComponent<Text>();
        // Starts inactive, so the first wrong-way value of true has something to switch on.
        wrongWay->gameObject()->SetActive(false);
        view = hud->AddComponent<LevelView>();
        view->m_screenViewManager = views;
        view->m_restartPanel = panel;
        view->m_userInputSelectFirstTime = choice;
        view->m_wrongWayText = wrongWay;
        level->m_view = view;
    }
    // Builds the scene and runs frames until the start sequence has ended.
    void StartLevel() {
        BuildScene();
        // At most 10 frames are allowed. A failed ASSERT leaves just this helper and not the test
        // that called it, so a caller that needs the bike has to check for it.
        ASSERT_TRUE(Runner().RunUntil([&] { return level->startSequence().IsCompleted(); }, 10));
        ASSERT_FALSE(level->startSequence().IsFaulted());
    }
    // Null when there is no active player or when the player is not a StartBike.
    StartBike* Bike() const { return dynamic_cast<StartBike*>(level->GetActivePlayer()); }

    Trace trace;
    std::vector<std::string> analytics;
    PlayerProgressSE* progress = nullptr;
    std::unique_ptr<MotorcyclesAssetsConfig> bikes;
    // Four sides of 250 joined into a loop, 1000 long in all. The first side runs along +Z, so
    // distance 50 is the point (0, 0, 50).
    VertexPath road{{{0, 0, 0}, {0, 0, 250}, {250, 0, 250}, {250, 0, 0}}, true};
    RoadLayout layout;
    PlayerController* player = nullptr;
    TrafficController* traffic = nullptr;
    TimeScaleController* timeScale = nullptr;
    VehicleRecordsListener* records = nullptr;
    PlayerSpawner* spawner = nullptr;
    LevelController* level = nullptr;
    NotingCameraBehaviour* other = nullptr;
    FollowerCamera* follower = nullptr;
    CameraController* camera = nullptr;
    RangeCameraSpawnOffsetProvider* nearFifty = nullptr;
    ScreenViewManager* views = nullptr;
    ScreenView* gameView = nullptr;
    ScreenView* panelView = nullptr;
    CanvasScreenView* choiceView = nullptr;
    UserInputSelectFirstTime* choice = nullptr;
    Button* continueButton = nullptr;
    Text* wrongWay = nullptr;
    LevelView* view = nullptr;
    // Kept as a member so that TearDown can remove the same action that SetUp added. The suffix
    // records the state at the moment of the event, which shows what had been done before it.
    Action<const VisitAnyTrackEvent&> onVisit = [this](const VisitAnyTrackEvent&) {
        Note(std::string("visit track") + (traffic->IsInitialized() ? " after traffic" : ""));
    };
    Action<const InitRaceEvent&> onInitRace = [this](const InitRaceEvent& e) {
        Note("init race " + e.VehicleID + " " + e.RaceName + (timeScale->IsTimeFrozen() ? " frozen" : "") +
             (Tavro::AdsManager::BannerVisibleByAPI() == 2 ? " banner hidden" : ""));
    };
};

TEST_F(LevelStartTest, TheStartSequenceRunsItsStepsInOrderOverThreeFrames) {
    BuildScene();
    // Frozen before the first frame, so that the trace and the later check can show when the
    // sequence lets time run again.
    timeScale->FreezeTime(true);
    ASSERT_TRUE(Runner().RunUntil([&] { return level->startSequence().IsCompleted(); }, 10));
    ASSERT_FALSE(level->startSequence().IsFaulted());
    // The last entry says frozen but not banner hidden, while afterwards time runs and the banner
    // is hidden: both changes come after the race event. Traffic, on the other hand, is ready
    // before the visit event.
    EXPECT_EQ(trace.entries, (std::vector<std::string>{
                                 "0 teleport",       // spawned on the road
                                 "1 gearbox 0",      // a frame later: bound to the player controller
                                 "1 camera target",  // camera reset
                                 "2 gearbox 1",      // a frame after traffic: forward gear
                                 "2 game ui",        // the HUD bound and shown
                                 "2 visit track after traffic",
                                 "2 init race bike2 Level_3 frozen",
                             }));
    ASSERT_NE(Bike(), nullptr);
    EXPECT_EQ(player->vehicle(), Bike());
    EXPECT_TRUE(traffic->IsInitialized());
    EXPECT_EQ(camera->activeBehaviour(), follower);
    EXPECT_EQ(Tavro::AdsManager::BannerVisibleByAPI(), 2);
    EXPECT_FALSE(timeScale->IsTimeFrozen());
    EXPECT_EQ(views->currentView(), gameView);
    EXPECT_TRUE(analytics.empty());

    // Two rounds, so that the text is seen to hide again and to come back, not just to appear
    // once.
    for (bool backward : {true, false, true, false}) {
        player->IsBackwardGoing().SetValue(backward);
        EXPECT_EQ(wrongWay->gameObject()->ActiveSelf(), backward);
    }
}

TEST_F(LevelStartTest, WithoutABikeTheSequenceEndsAfterTheSpawn) {
    struct Case {
        const char* name;
        bool inRoom;
        bool withSpawner;
    };
    // In a room the spawner is there but yields no bike; in the second case there is no spawner to
    // ask. Both have to end alike: the sequence completes without a fault and no step is noted.
    for (const Case& c : {Case{"in a room", true, true}, Case{"no spawner", false, false}}) {
        SCOPED_TRACE(c.name);
        NetworkView::SetInRoom(c.inRoom);
        BuildScene(c.withSpawner);
        Runner().RunFrames(5);
        EXPECT_TRUE(level->startSequence().IsCompleted());
        EXPECT_FALSE(level->startSequence().IsFaulted());
        EXPECT_EQ(level->GetActivePlayer(), nullptr);  // the list exists and is empty
        EXPECT_TRUE(Log().Contains(LogLevel::Info, "ERROR No Players! m_players.Count == 0"));
        EXPECT_EQ(player->vehicle(), nullptr);
        EXPECT_FALSE(traffic->IsInitialized());
        EXPECT_TRUE(trace.entries.empty());
        EXPECT_NE(Tavro::AdsManager::BannerVisibleByAPI(), 2);
        // Removes the level of this case before the next scene is built, so that two levels do not
        // run side by side.
        Object::DestroyImmediate(level->gameObject());
        NetworkView::SetInRoom(false);
    }
}

TEST_F(LevelStartTest, ADestroyedBikeReadsAsNoActivePlayer) {
    StartLevel();
    ASSERT_NE(Bike(), nullptr);
    // The bike goes while the level lives on, so the level has to notice on the read that its
    // player is gone instead of handing out a dead pointer.
    Object::DestroyImmediate(Bike()->gameObject());
    EXPECT_EQ(level->GetActivePlayer(), nullptr);
}

TEST_F(LevelStartTest, ALevelDestroyedDuringTheStartEndsTheSequenceThere) {
    BuildScene();
    Runner().RunFrames(1);  // spawned, waiting a frame
    ASSERT_EQ(trace.entries, (std::vector<std::string>{"0 teleport"}));
    // The sequence is between two steps here. The unchanged trace after 5 more frames shows that
    // it does not resume on the destroyed level: no gearbox, camera or HUD step follows.
    Object::DestroyImmediate(level->gameObject());
    Runner().RunFrames(5);
    EXPECT_EQ(trace.entries, (std::vector<std::string>{"0 teleport"}));
    EXPECT_NE(Tavro::AdsManager::BannerVisibleByAPI(), 2);
}

TEST_F(LevelStartTest, ASpawnFailureEndsTheSequenceSilentlyAndIsKeptOnItsTask) {
    struct Case {
        const char* name;
        const char* raceKey;
        bool throwingProvider;
    };
    // Each case breaks the spawn in one place. The first uses a valid key, so the provider alone
    // is the cause; the other two keep the working provider and name either no template at all or
    // one whose object has no vehicle.
    const Case cases[] = {
        {"the provider fails", "Tests/StartBikeA", true},
        {"no such template", "Tests/Missing", false},
        {"a template without a player vehicle", "Tests/NoBike", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.throwingProvider) GameContext::SetAssetProvider(std::make_shared<ThrowingProvider>());
        SetBikes(std::string(R"({"_data":[{"Key":"bike2","RaceKey":")") + c.raceKey + R"("}]})");
        BuildScene();
        Runner().RunFrames(5);
        EXPECT_TRUE(level->startSequence().IsFaulted());
        // Result throws the stored exception again. Nothing is logged for it, so a caller has to
        // look at the task to learn of the failure.
        EXPECT_THROW(level->startSequence().Result(), std::runtime_error);
        EXPECT_EQ(player->vehicle(), nullptr);
        EXPECT_FALSE(traffic->IsInitialized());
        EXPECT_TRUE(trace.entries.empty());
        EXPECT_EQ(Log().Count(LogLevel::Error) + Log().Count(LogLevel::Exception), 0u);
        Object::DestroyImmediate(level->gameObject());
        // Put back inside the loop, since the next case expects a provider that can load.
        GameContext::SetAssetProvider(std::make_shared<Game::Scripts::AssetsManagement::ResourceAssetProvider>());
    }
}

TEST_F(LevelStartTest, TheSpawnerPicksTheSelectedBikeElseTheFirstAtASeededRandomDistance) {
    struct Case {
        const char* selected;
        const char* instance;
    };
    // The name of the instance tells which template was used: B for the selected bike2, A where
    // the choice falls back to the first entry.
    const Case cases[] = {
        {"bike2", "Tests/StartBikeB(Clone)"},
        {"bike9", "Tests/StartBikeA(Clone)"},  // no match
        {"bike3", "Tests/StartBikeA(Clone)"},  // a match without a race template
        {"", "Tests/StartBikeA(Clone)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        progress->SelectedBike = c.selected;
        // Seeded anew for each case, because a spawn uses up a draw. A separate generator with the
        // same seed predicts that draw, which is scaled by the road length: a draw of 0.25 would
        // mean distance 250 of 1000.
        Random::Global().InitState(42);
        const float expected = Random(42).Value() * road.Length();
        auto* go = GameObject::Create("Spawner");
        auto* own = go->AddComponent<PlayerSpawner>();
        own->m_motorcyclesAssetsConfig = bikes.get();
        own->m_path = &road;
        auto task = own->Initialize();
        // The spawn has to be complete without a frame having run, and the result is read on that
        // condition.
        ASSERT_TRUE(task.IsCompleted());
        auto* bike = dynamic_cast<StartBike*>(task.Result());
        ASSERT_NE(bike, nullptr);
        EXPECT_EQ(bike->gameObject()->Name(), c.instance);
        EXPECT_EQ(bike->ownPath, &road);
        EXPECT_FLOAT_EQ(bike->point.distance, expected);
        Object::DestroyImmediate(bike->gameObject());
        Object::DestroyImmediate(go);
    }
}

TEST_F(LevelStartTest, ATrafficFailureIsLoggedAndTheRaceStartsWithoutTraffic) {
    BuildScene();
    // Done after the scene is built and before its first frame, so traffic starts with no layout
    // to choose from. The exception is logged and the sequence goes on, whereas a failed spawn
    // faults it.
    traffic->m_layouts.clear();
    ASSERT_TRUE(Runner().RunUntil([&] { return level->startSequence().IsCompleted(); }, 10));
    EXPECT_FALSE(level->startSequence().IsFaulted());
    EXPECT_FALSE(traffic->IsInitialized());
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "no road layout"));
    EXPECT_EQ(views->currentView(), gameView);
    EXPECT_FALSE(timeScale->IsTimeFrozen());
}

TEST_F(LevelStartTest, OnTheFirstRaceTimeStaysFrozenUntilTheSteeringChoiceIsConfirmed) {
    progress->GameSettings.IsSteeringSelectedFirstTime = false;
    // The value comes back at the end of the analytics message: 2 gives SelectedSteeringFT_2.
    progress->GameSettings.SteeringType.SetValue(2);
    StartLevel();
    EXPECT_EQ(views->currentView(), choiceView);
    EXPECT_TRUE(timeScale->IsTimeFrozen());
    EXPECT_EQ(Tavro::AdsManager::BannerVisibleByAPI(), 2);
    // After 20 more frames, 2 s, time is still stopped, so the freeze does not run out by itself.
    Runner().RunFrames(20);
    EXPECT_NEAR(Time::TimeScale(), 0.0f, 1e-3f);
    EXPECT_TRUE(analytics.empty());

    // A new trace forgets its first frame too, so the next note counts as frame 0 again.
    trace = Trace{};
    // Raising the click runs the whole confirmation at once: the checks right below hold with no
    // frame in between. The time scale itself is checked after further frames.
    continueButton->onClick().Raise();
    EXPECT_TRUE(progress->GameSettings.IsSteeringSelectedFirstTime);
    EXPECT_FALSE(timeScale->IsTimeFrozen());
    EXPECT_EQ(views->currentView(), gameView);
    EXPECT_EQ(trace.entries, (std::vector<std::string>{"0 game ui"}));
    EXPECT_EQ(analytics, (std::vector<std::string>{"SelectedSteeringFT_2"}));
    Runner().RunFrames(20);
    EXPECT_GT(Time::TimeScale(), 0.5f);
}

TEST_F(LevelStartTest, OnLaterRacesNoChoiceIsOfferedAndTimeRunsFromTheStart) {
    StartLevel();
    EXPECT_NE(choiceView->state(), Game::ToggleState::Shown);
    // Checked as well, since a view that is still on its way in is not yet Shown.
    EXPECT_NE(choiceView->state(), Game::ToggleState::Showing);
    EXPECT_EQ(views->currentView(), gameView);
    EXPECT_FALSE(timeScale->IsTimeFrozen());
    Runner().RunFrames(5);
    EXPECT_NEAR(Time::TimeScale(), 1.0f, 1e-3f);
    EXPECT_TRUE(analytics.empty());
}

TEST_F(LevelStartTest, TheCameraResetPutsTheProvidersOffsetForTheBikesPathDistanceIntoTheBikesFrame) {
    StartLevel();
    Transform* bike = Bike()->transform();
    // At path distance 50, turned to face +X: the world offset (5, 2, 0) is (0, 2, 5) in the bike's frame.
    bike->SetPositionAndRotation(road.GetPointAtDistance(50.0f), Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // Switches away from the follower first; otherwise the check after the reload would pass even
    // if the camera had not been reset.
    camera->SetCameraBehaviour(other);
    level->ReloadLevel();
    EXPECT_EQ(camera->activeBehaviour(), follower);
    const Vector3 offset = follower->positionOffset();
    EXPECT_NEAR(offset.x, 0.0f, 1e-4f);
    EXPECT_NEAR(offset.y, 2.0f, 1e-4f);
    EXPECT_NEAR(offset.z, 5.0f, 1e-4f);
    EXPECT_EQ(other->target(), bike);

    // Away from the range the combined provider's default applies.
    bike->SetPositionAndRotation(road.GetPointAtDistance(100.0f), Quaternion::Identity());
    // Distance 100 lies outside 40 to 60, and without a rotation the bike's axes match those of
    // the world, so the default offset arrives unchanged.
    level->ResetCameraToPlayer();
    EXPECT_NEAR(follower->positionOffset().y, 3.0f, 1e-4f);
    EXPECT_NEAR(follower->positionOffset().z, -8.0f, 1e-4f);
}

TEST_F(LevelStartTest, OfflineOnlyTheLocalRuleRunsAndShowsTheRestartPanel) {
    StartLevel();
    auto* rules = GameObject::Create("Rules");
    auto* local = rules->AddComponent<AfterDeathLocal>();
    local->m_view = view;
    auto* oneDead = rules->AddComponent<RuleOf>();
    oneDead->_gameType = Game::Scripts::Levels::GameType::OneDeadGoOut;
    auto* infinite = rules->AddComponent<RuleOf>();
    infinite->_gameType = Game::Scripts::Levels::GameType::Infinite;
    // The local rule stands between the two others, so one has to be skipped before it and one
    // after it.
    level->_afterDeathBases = {oneDead, local, infinite};

    player->crushed().Raise(Vector3{});
    // 21 frames of 0.1 s are 2.1 s, which leaves the panel time to appear after the crash.
    Runner().RunFrames(21);
    EXPECT_EQ(views->currentView(), panelView);
    for (RuleOf* online : {oneDead, infinite}) {
        EXPECT_EQ(online->calls, 0);
        // Not being called is not enough: the rules that do not apply are switched off too.
        EXPECT_FALSE(online->Enabled());
    }
}

class LevelInputHandlerTest : public TestSupport::EngineTest {};

TEST_F(LevelInputHandlerTest, ValuesStayWithinTheirBounds) {
    struct Case {
        const char* name;
        void (LevelInputHandler::*op)(float);
        float value;
        float gas;
        float turn;
    };
    // Each row starts from the values that the row before left, so an inserted row changes the
    // results after it. Gas is held within -1 and 1 and turn within -30 and 30: 0.25 - 5 ends at
    // -1, -30 + 40 gives 10, and 10 + 25 = 35 is cut to 30. Gas stays at -1 through the turn rows,
    // which shows that the two values do not mix.
    const Case cases[] = {
        {"set gas", &LevelInputHandler::SetGas, 0.5f, 0.5f, 0.0f},
        {"set gas above", &LevelInputHandler::SetGas, 3.0f, 1.0f, 0.0f},
        {"add gas", &LevelInputHandler::AddGas, -0.75f, 0.25f, 0.0f},
        {"add gas below", &LevelInputHandler::AddGas, -5.0f, -1.0f, 0.0f},
        {"set turn below", &LevelInputHandler::SetTurn, -45.0f, -1.0f, -30.0f},
        {"add turn", &LevelInputHandler::AddTurn, 40.0f, -1.0f, 10.0f},
        {"add turn above", &LevelInputHandler::AddTurn, 25.0f, -1.0f, 30.0f},
    };
    Runner();
    // The cases run in sequence on one handler.
    auto* handler = GameObject::Create("Input")->AddComponent<LevelInputHandler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (handler->*c.op)(c.value);
        EXPECT_FLOAT_EQ(handler->currentGas(), c.gas);
        EXPECT_FLOAT_EQ(handler->currentTurn(), c.turn);
    }
}

}  // namespace
