/*
 * Drives the race HUD on top of a small hand-wired level and checks what the player would see:
 * texts, visible objects, the current view, horn calls and saved map records. Speed and coins
 * start at the bike and the reward controller, pass through the records listener, and reach the
 * restart panel when Show() is called. That call also writes the map bests into the progress
 * document, so several cases read both the text and the record. Time moves only when a case runs
 * frames of 0.1 s, which lets delays be counted in frames. Room membership, ads and tween setup
 * are static state, so TearDown has to put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/currency/CurrencyManager.h"
#include "game/input/InputSender.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelRewardController.h"
#include "game/levels/TimeScaleController.h"
#include "game/levels/VehicleRecordsListener.h"
#include "game/levels/ui/FreezeTimeButton.h"
#include "game/levels/ui/HeadlightButton.h"
#include "game/levels/ui/LevelView.h"
#include "game/levels/ui/RestartPanel.h"
#include "game/levels/ui/RewardedAds.h"
#include "game/levels/ui/SignalButton.h"
#include "game/levels/ui/VehicleSpeedText.h"
#include "game/netcode/NetworkView.h"
#include "game/screenview/ScreenView.h"
#include "game/screenview/ScreenViewManager.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "support/EngineFixture.h"

using namespace Engine;
using namespace Game::Scripts::Levels;
using Game::Scripts::Common::SpeedUnits;
using Game::Scripts::Currency::CurrencyType;
using Game::Scripts::Input::InputSender;
using Game::Scripts::Netcode::NetworkView;
using Game::Scripts::ScreenViews::ScreenView;
using Game::Scripts::ScreenViews::ScreenViewManager;
using Game::Scripts::Settings::SettingEnum;
using Game::Scripts::Vehicles::VehicleLightType;

namespace {

// A floating bike whose speed is set by the test and whose horn calls are recorded.
class HudBike : public Game::Scripts::Vehicles::SplinePlayerMotorcycle {
public:
    // Readouts and records ask the bike for its speed through this override, so they see exactly
    // the number a test set, whatever the rigidbody does.
    float speed() const override { return m_testSpeed; }
    void SetSpeed(float unitsPerSecond) { m_testSpeed = unitsPerSecond; }
    // Keeps the calls in order, so one press and release reads {true, false} and a repeated
    // release would show up as an extra entry.
    void Signal(bool active) override { signals.push_back(active); }
    std::vector<bool> signals;
    float m_testSpeed = 0.0f;
};

// A level with its reward controller, run records and one bike; a HUD with the game view, the restart panel
// and two input senders; a fresh progress document; frames of 0.1 s.
class RaceHudTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tweens::Init(true, false, TweenLogLevel::Default);
        RewardedAds::ResetForTests();
        Runner().SetFrameTime(0.1f);
        // The scope stays open until SetUp returns, so the objects and field assignments below all
        // fall inside it. Tests that add their own HUD parts open a scope of their own in the same
        // way.
        Application::BuildScope scope;
        auto* systems = GameObject::Create("Systems");
        auto* context = systems->AddComponent<Game::Scripts::Common::GameContext>();
        progress = systems->AddComponent<Game::Scripts::Common::PlayerProgress::PlayerProgressService>();
        context->m_playerProgressService = progress;
        context->m_currencyManager = systems->AddComponent<Game::Scripts::Currency::CurrencyManager>();

        auto* bikeObject = GameObject::Create("Bike");
        auto* body = bikeObject->AddComponent<Rigidbody>();
        // No ground is built here, so gravity would pull the bike down for as long as frames run.
        body->SetUseGravity(false);
        bike = bikeObject->AddComponent<HudBike>();
        bike->m_config = &config;
        bike->m_rigidbody = body;
        bike->m_networkView = bikeObject->AddComponent<NetworkView>();

        auto* levelObject = GameObject::Create("Level");
        level = levelObject->AddComponent<LevelController>();
        rewards = levelObject->AddComponent<LevelRewardController>();
        records = levelObject->AddComponent<VehicleRecordsListener>();
        // Order matters from here on: the listener gets the reward controller before Initialize,
        // and the level gets both components before AddPlayer, so neither call finds an empty
        // field.
        records->_levelRewardController = rewards;
        records->Initialize(bike);
        level->m_rewardController = rewards;
        level->m_vehicleRecordsListener = records;
        level->AddPlayer(bike);

        auto* hud = UI::CreateObject("Hud")->gameObject();
        views = hud->AddComponent<ScreenViewManager>();
        gameView = UI::CreateObject("GameView", hud->transform())->gameObject()->AddComponent<ScreenView>();
        panelView = UI::CreateObject("PanelView", hud->transform())->gameObject()->AddComponent<ScreenView>();
        // ShowDefaultView() returns to this view, and the cases that expect the game view compare
        // with it.
        views->m_defaultView = gameView;

        auto* panelObject = panelView->gameObject();
        panel = panelObject->AddComponent<RestartPanel>();
        panel->_screenViewManager = views;
        panel->_restartPanelScreenView = panelView;
        rewarded = UI::CreateObject("Rewarded", panelObject->transform())->gameObject()->AddComponent<Button>();
        panel->_rewardedButton = rewarded;
        panel->_currentScore = MakeText("Score", panelObject);
        panel->_maxScore = MakeText("Best", panelObject);
        panel->_currentMaxSpeed = MakeText("Speed", panelObject);
        panel->_maxSpeed = MakeText("BestSpeed", panelObject);
        // Bound by reference to the pointer, so the loop fills the fixture's own array and not a
        // copy.
        for (auto*& sender : senders) {
            sender = GameObject::Create("Sender")->AddComponent<InputSender>();
            // The range spans zero on both sides, so the 0.7 a test feeds in lies inside it, and
            // so does the 0 expected once the panel opens.
            sender->m_inputBounds = Vector2(-1.0f, 1.0f);
            panel->_inputSenderArray.emplace_back(sender);
        }

        view = hud->AddComponent<LevelView>();
        view->m_screenViewManager = views;
        view->m_restartPanel = panel;
        fpsHolder = GameObject::Create("Fps");
        view->m_fpsHolder = fpsHolder;
        level->m_view = view;
    }
    void TearDown() override {
        // The static switches are cleared before the base fixture is torn down, so a room or an ad
        // state set by one test does not reach the next.
        NetworkView::SetInRoom(false);
        RewardedAds::ResetForTests();
        // The two flags are the reverse of those in SetUp, so this fixture's tween settings end
        // with it.
        Tweens::Init(false, true, TweenLogLevel::Default);
        EngineTest::TearDown();
    }
    static Text* MakeText(const char* name, GameObject* parent) {
        return UI::CreateObject(name, parent->transform())->gameObject()->AddComponent<Text>();
    }
    Game::Scripts::Common::PlayerProgress::PlayerProgressSE& Progress() { return *progress->Progress(); }
    // Returns a reference into the progress document, keyed by the active scene's name. A test can
    // plant a best through it before Show() and read what was saved afterwards.
    Game::Scripts::Maps::Data::Serialized::MapRecordsSaveData& MapRecord() {
        return *Progress().MapRecords.GetMapRecordsOrEmpty(SceneManager::GetActiveScene().Name());
    }
    // Adds the difference to the current total, which is negative when fewer coins are wanted:
    // going from 12 to 0 adds -12. The multiplier is bypassed so that the total lands on the
    // requested number. A failed assertion here leaves only this helper, and the calling test goes
    // on.
    void SetRunCoins(int32_t coins) {
        int32_t now = rewards->GetAmountOfCurrency(CurrencyType::Coins);
        rewards->AddRewardIgnoreMultiplier(CurrencyType::Coins, coins - now, false);
        ASSERT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), coins);
    }
    // PENDING(LevelRewardController): the records listener reads no run coins until it is wired to the reward
    // controller; the score cases wait for that.
    void Ride(float unitsPerSecond) {
        // The speed is set before the frame, so that frame already works with it. It stays in
        // force until the next change.
        bike->SetSpeed(unitsPerSecond);
        Runner().RunFrames(1);
    }

    // The bike is given the address of this object, so it lives in the fixture and not in SetUp.
    Game::Scripts::Vehicles::VehicleConfigBase config;
    // These pointers are filled by SetUp and refer to components owned by their game objects, so
    // the fixture deletes none of them.
    Game::Scripts::Common::PlayerProgress::PlayerProgressService* progress = nullptr;
    HudBike* bike = nullptr;
    LevelController* level = nullptr;
    LevelRewardController* rewards = nullptr;
    VehicleRecordsListener* records = nullptr;
    ScreenViewManager* views = nullptr;
    ScreenView* gameView = nullptr;
    ScreenView* panelView = nullptr;
    RestartPanel* panel = nullptr;
    Button* rewarded = nullptr;
    InputSender* senders[2] = {};
    LevelView* view = nullptr;
    GameObject* fpsHolder = nullptr;
};

// The first two rows each lack one condition, so a panel that looked at just coins or just ads
// would fail one of them.
TEST_F(RaceHudTest, RestartPanelOffersTheRewardedAdOnlyWithCoinsAndAdsOn) {
    struct Case {
        int32_t coins;
        bool adsEnabled;
        bool offered;
    };
    for (const Case& c : {Case{0, true, false}, Case{12, false, false}, Case{12, true, true}}) {
        SetRunCoins(c.coins);
        RewardedAds::SetAdsEnabledForTests(c.adsEnabled);
        // Starts the button in the opposite of the expected state, so the check passes only if
        // Show() really sets it.
        rewarded->gameObject()->SetActive(!c.offered);
        for (auto* sender : senders) sender->SetInput(0.7f);
        panel->Show();
        EXPECT_EQ(rewarded->gameObject()->ActiveSelf(), c.offered) << c.coins << " " << c.adsEnabled;
        EXPECT_EQ(views->currentView(), panelView);
        // Opening the panel zeroes both senders, so input held a moment before does not stay
        // applied behind it.
        for (auto* sender : senders) EXPECT_EQ(sender->_Input(), 0.0f);
        // Leaves the panel again, so the view check of the next row needs a new switch by Show().
        views->ShowDefaultView();
    }
}

// The record is a whole number of engine units, 30 for a peak of 30.5, and the panel converts from
// that 30. The live readout converts the current 30.5 itself, which is why the two texts differ
// for the same ride.
TEST_F(RaceHudTest, TopSpeedIsRecordedWholeAndShownTruncatedInTheChosenUnits) {
    struct Case {
        SpeedUnits units;
        const char* live;
        const char* panelSpeed;
        const char* unitsText;
    };
    // The engine unit row expects the same texts as the MPH row, so that setting shows miles per
    // hour and not raw units.
    const Case cases[] = {
        {SpeedUnits::KPH, "110", "108", "KM/H"},        // live 109.8 rounded; panel 30 x 3.6
        {SpeedUnits::MPH, "68", "67", "MPH"},           // live 68.23; panel 67.11
        {SpeedUnits::EngineUnit, "68", "67", "MPH"},
    };
    for (const Case& c : cases) {
        // Set before the readout is built, so whatever it takes from the settings is already this
        // row's choice.
        Progress().GameSettings.SpeedUnits = c.units;
        VehicleSpeedText* live = nullptr;
        Text* liveText = nullptr;
        Text* unitsText = nullptr;
        {
            Application::BuildScope scope;
            auto* go = UI::CreateObject("Live")->gameObject();
            liveText = go->AddComponent<Text>();
            unitsText = MakeText("Units", go);
            live = go->AddComponent<VehicleSpeedText>();
            live->m_text = liveText;
            live->m_unitsText = unitsText;
        }
        live->SetVehicle(bike);
        Ride(20.0f);
        Ride(-30.5f);  // the top speed, riding backwards
        Ride(12.0f);
        // The live text follows the current speed and not the peak. Without this frame it would
        // still show the 12 of the ride before.
        bike->SetSpeed(30.5f);
        Runner().RunFrames(1);
        EXPECT_EQ(liveText->GetText(), c.live);
        EXPECT_EQ(unitsText->GetText(), c.unitsText);
        // Neither the record nor the saved best is reset between rows. Each row rides to the same
        // peak, so 30 holds for all three.
        EXPECT_EQ(records->SpeedUnityUnitsRecord, 30);
        panel->Show();
        EXPECT_EQ(panel->_currentMaxSpeed->GetText(), c.panelSpeed) << static_cast<int>(c.units);
        EXPECT_EQ(panel->_maxSpeed->GetText(), c.panelSpeed);
        EXPECT_EQ(MapRecord().MaxSpeed, 30);
        // Destroyed at once, so the next row starts with its own readout as the only one following
        // the bike.
        Object::DestroyImmediate(live->gameObject());
    }
}

TEST_F(RaceHudTest, RestartPanelKeepsTheMapBestsAndLeavesTheDriftBest) {
    // Both bests are planted before the run. The 50 is above the 20 ridden below and has to
    // survive, and nothing in this ride earns a drift score.
    MapRecord().MaxDrift = 7;
    MapRecord().MaxSpeed = 50;
    SetRunCoins(40);
    Ride(20.0f);
    panel->Show();
    EXPECT_EQ(panel->_currentScore->GetText(), "40");
    EXPECT_EQ(panel->_maxScore->GetText(), "40");
    // The saved 50 wins over this run's 20 and is shown in km/h: 50 x 3.6 = 180.
    EXPECT_EQ(panel->_maxSpeed->GetText(), "180");
    EXPECT_EQ(MapRecord().MaxScore, 40);
    EXPECT_EQ(MapRecord().MaxSpeed, 50);

    // Starts a second run on the same progress document, so its 25 coins are measured against the
    // 40 saved by the first. SetRunCoins works from the current total and reaches 25 whatever the
    // reload left.
    level->ReloadLevel(false);
    SetRunCoins(25);
    panel->Show();
    EXPECT_EQ(panel->_currentScore->GetText(), "25");
    EXPECT_EQ(panel->_maxScore->GetText(), "40");
    EXPECT_EQ(MapRecord().MaxScore, 40);
    EXPECT_EQ(MapRecord().MaxDrift, 7);
}

TEST_F(RaceHudTest, AWatchedRewardedAdDoublesTheRunCoinsOnceAndCountsTheScoreUp) {
    RewardedAds::SetAdsEnabledForTests(true);
    SetRunCoins(30);
    panel->Show();
    ASSERT_TRUE(rewarded->gameObject()->ActiveSelf());

    // The click only opens the ad. Its outcome comes from the finish call, so a skipped and a
    // watched ad can be tried on the same open panel.
    rewarded->onClick().Raise();
    RewardedAds::FinishRewardedAdForTests(false);  // skipped: nothing changes
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 30);
    EXPECT_TRUE(rewarded->gameObject()->ActiveSelf());

    rewarded->onClick().Raise();
    RewardedAds::FinishRewardedAdForTests(true);
    EXPECT_EQ(rewards->GetAmountOfCurrency(CurrencyType::Coins), 60);
    // The offer disappears after a watched ad, which keeps the same run from being doubled again.
    EXPECT_FALSE(rewarded->gameObject()->ActiveSelf());
    // The best was saved by Show() with the 30 coins of that moment, and the doubling afterwards
    // does not raise it.
    EXPECT_EQ(MapRecord().MaxScore, 30);
    // The coins are granted at once, while the text still has to be counted up to them.
    EXPECT_EQ(panel->_currentScore->GetText(), "30");
    Runner().RunFrames(4);  // within the 0.5 s delay
    EXPECT_EQ(panel->_currentScore->GetText(), "30");
    Runner().RunFrames(6);
    // Ten frames make 1.0 s, half a second past the delay, so the count is under way. The strict
    // bounds leave the exact number open, since it depends on the easing.
    const int32_t counting = std::stoi(panel->_currentScore->GetText());
    EXPECT_GT(counting, 30);
    EXPECT_LT(counting, 60);
    Runner().RunFrames(6);
    // At 1.6 s the count is over and must rest on exactly the doubled amount.
    EXPECT_EQ(panel->_currentScore->GetText(), "60");
}

TEST_F(RaceHudTest, TheHornSoundsWhileHeldAndStopsOnReleaseFocusLossOrDisable) {
    SignalButton* horn = nullptr;
    {
        Application::BuildScope scope;
        horn = UI::CreateObject("Horn")->gameObject()->AddComponent<SignalButton>();
    }
    Runner().RunFrames(1);  // Start takes the level controller
    PointerEventData pointer;
    enum class Release { PointerUp, FocusLoss, Disable };
    // Each row presses once, ends the press in one way, then sends two more release events. A horn
    // that passed on one stop per event would record more than two calls.
    for (Release release : {Release::PointerUp, Release::FocusLoss, Release::Disable}) {
        bike->signals.clear();
        horn->OnPointerDown(pointer);
        EXPECT_TRUE(horn->IsPressed());
        switch (release) {
            case Release::PointerUp: horn->OnPointerUp(pointer); break;
            case Release::FocusLoss: Application::SetFocused(false); break;
            case Release::Disable: horn->SetEnabled(false); break;
        }
        EXPECT_EQ(bike->signals, (std::vector<bool>{true, false})) << static_cast<int>(release);
        EXPECT_FALSE(horn->IsPressed());
        Application::SetFocused(false);  // a second release while up stays silent
        horn->OnPointerUp(pointer);
        EXPECT_EQ(bike->signals.size(), 2u);
        // Focus and the button are put back, so the next row's press starts from the normal state.
        Application::SetFocused(true);
        horn->SetEnabled(true);
    }
}

TEST_F(RaceHudTest, TheHeadlightButtonTogglesTheCloseLights) {
    HeadlightButton* headlight = nullptr;
    {
        Application::BuildScope scope;
        headlight = UI::CreateObject("Headlight")->gameObject()->AddComponent<HeadlightButton>();
    }
    // One frame lets Start run before the first click.
    Runner().RunFrames(1);
    // The light state is a set of bits. Masking out this one leaves the other lights free to be on
    // or off.
    const int32_t frontClose = static_cast<int32_t>(VehicleLightType::FrontClose);
    headlight->OnClick();
    EXPECT_TRUE(headlight->IsPressed());
    EXPECT_NE(bike->m_LightState() & frontClose, 0);
    headlight->OnClick();
    EXPECT_FALSE(headlight->IsPressed());
    EXPECT_EQ(bike->m_LightState() & frontClose, 0);
}

TEST_F(RaceHudTest, TheFreezeButtonSetsTheFreezeSwitchOnlyOffline) {
    TimeScaleController* timeScale = nullptr;
    FreezeTimeButton* freeze = nullptr;
    FreezeTimeButton* unfreeze = nullptr;
    {
        Application::BuildScope scope;
        timeScale = GameObject::Create("TimeScale")->AddComponent<TimeScaleController>();
        freeze = UI::CreateObject("Freeze")->gameObject()->AddComponent<FreezeTimeButton>();
        // The direction of a button is fixed by this flag and does not toggle. The second button
        // keeps the default and unfreezes.
        freeze->m_freeze = true;
        unfreeze = UI::CreateObject("Unfreeze")->gameObject()->AddComponent<FreezeTimeButton>();
    }
    freeze->OnClick();
    EXPECT_TRUE(timeScale->IsTimeFrozen());
    // Time is already frozen here, so a click that is ignored in a room shows as time staying
    // frozen. The same click works once the room is left.
    NetworkView::SetInRoom(true);
    unfreeze->OnClick();
    EXPECT_TRUE(timeScale->IsTimeFrozen());
    NetworkView::SetInRoom(false);
    unfreeze->OnClick();
    EXPECT_FALSE(timeScale->IsTimeFrozen());
}

TEST_F(RaceHudTest, TheFrameRateHolderFollowsShowFramerateAtShowGameUIAndMidRace) {
    auto& graphics = Progress().GraphicSettings;
    graphics.SetSetting(SettingEnum::ShowFramerate, 1);
    // Hidden by hand first, so being visible afterwards is the work of ShowGameUI().
    fpsHolder->SetActive(false);
    view->ShowGameUI();
    EXPECT_TRUE(fpsHolder->ActiveSelf());
    EXPECT_EQ(views->currentView(), gameView);

    graphics.SetSetting(SettingEnum::ShowFramerate, 0);
    EXPECT_FALSE(fpsHolder->ActiveSelf());
    graphics.SetSetting(SettingEnum::GlobalQuality, 2);  // other settings leave it
    EXPECT_FALSE(fpsHolder->ActiveSelf());
    // The value 2 shows the holder just as 1 did, so the check is for zero or not zero and not for
    // one exact value.
    graphics.SetSetting(SettingEnum::ShowFramerate, 2);
    EXPECT_TRUE(fpsHolder->ActiveSelf());

    view->SetEnabled(false);  // not listening while disabled
    graphics.SetSetting(SettingEnum::ShowFramerate, 0);
    EXPECT_TRUE(fpsHolder->ActiveSelf());
    view->SetEnabled(true);
    // The change made while the view was disabled was missed, and this call reads the setting
    // again and catches up.
    view->ShowGameUI();
    EXPECT_FALSE(fpsHolder->ActiveSelf());
}

TEST_F(RaceHudTest, InitializeBindsTheReadoutsAndShowsTheGameView) {
    Text* liveText = nullptr;
    {
        Application::BuildScope scope;
        auto* go = UI::CreateObject("Live")->gameObject();
        liveText = go->AddComponent<Text>();
        auto* live = go->AddComponent<VehicleSpeedText>();
        // No units label is assigned, so this readout has to work with the number alone.
        live->m_text = liveText;
        view->m_vehicleSpeedText = live;
    }
    // Leaves the game view first, so finding it current later proves that Initialize switched to
    // it.
    views->TransitionTo(panelView);
    Task<> init = view->Initialize(bike);
    // The task is already finished on return, so the view can be checked without running a frame.
    EXPECT_TRUE(init.IsCompleted());
    EXPECT_EQ(views->currentView(), gameView);
    Ride(10.0f);
    // 10 x 3.6 = 36 km/h. SetVehicle is not called in this test, so the readout can have got the
    // bike only through Initialize.
    EXPECT_EQ(liveText->GetText(), "36");
}

}  // namespace
