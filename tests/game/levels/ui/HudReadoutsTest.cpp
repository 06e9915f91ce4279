/*
 * Checks the numbers and bars shown to the player during a ride. One fixture feeds a stub vehicle
 * and the saved unit setting to the speed text and the rpm bar; another drives the frame rate,
 * timing, refresh rate and health displays. Each test links a display to its text or image,
 * changes the source value, runs frames where the display updates per frame, and reads back the
 * text, size or colour. The number formatter behind such texts is tested on its own, without an
 * engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "engine/tween/Tweens.h"
#include "game/levels/ui/FPSText.h"
#include "game/levels/ui/FrameTimingsView.h"
#include "game/levels/ui/Health.h"
#include "game/levels/ui/HealthBar.h"
#include "game/levels/ui/RefreshRateText.h"
#include "game/levels/ui/VehicleRPMImage.h"
#include "game/levels/ui/VehicleSpeedText.h"
#include "game/utils/NumberFormat.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Common::SpeedUnits;
using Game::Scripts::Levels::VehicleRPMImage;
using Game::Scripts::Levels::VehicleSpeedText;
using Game::Scripts::Utils::FormatNumber;
using Game::Scripts::Vehicles::VehicleConfigBase;

namespace {

// Lets a test set speed and rpm directly, with no driving simulation behind them. A negative speed
// stands for reversing.
class ReadoutVehicle : public Game::Scripts::Vehicles::Vehicle {
public:
    float rpm() const override { return m_rpmValue; }
    void SetSpeed(float metresPerSecond) { m_speed = metresPerSecond; }
    float m_rpmValue = 0.0f;
};

// A game context with a fresh progress document and one bike (redline 7000).
class HudReadoutsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner().SetFrameTime(0.1f);
        Application::BuildScope scope;
        auto* go = GameObject::Create("Systems");
        auto* context = go->AddComponent<Game::Scripts::Common::GameContext>();
        progress = go->AddComponent<Game::Scripts::Common::PlayerProgress::PlayerProgressService>();
        context->m_playerProgressService = progress;
        bike = GameObject::Create("Bike")->AddComponent<ReadoutVehicle>();
        bike->m_config = &config;
    }
    Game::Scripts::Common::PlayerProgress::PlayerProgressSE& Progress() { return *progress->Progress(); }
    // The object is switched off while the component is added and linked, so it becomes active
    // only once both texts are in place. Every call replaces the text and units pointers, so they
    // refer to the newest readout.
    VehicleSpeedText* MakeSpeedText() {
        Application::BuildScope scope;
        auto* go = UI::CreateObject("Speed")->gameObject();
        go->SetActive(false);
        text = go->AddComponent<Text>();
        units = UI::CreateObject("Units")->gameObject()->AddComponent<Text>();
        auto* speed = go->AddComponent<VehicleSpeedText>();
        speed->m_text = text;
        speed->m_unitsText = units;
        go->SetActive(true);
        return speed;
    }

    VehicleConfigBase config;
    Game::Scripts::Common::PlayerProgress::PlayerProgressService* progress = nullptr;
    ReadoutVehicle* bike = nullptr;
    Text* text = nullptr;
    Text* units = nullptr;
};

TEST_F(HudReadoutsTest, SpeedTextShowsRoundedDisplayUnitsWithTheUnitsName) {
    struct Case {
        SpeedUnits units;
        float speed;
        const char* shown;
        const char* unitsText;
    };
    // Metres per second are multiplied by 3.6 for KM/H, and 10 m/s is about 22.37 MPH. The sign is
    // dropped, so -10 shows 36. EngineUnit is displayed just like MPH.
    const Case cases[] = {
        {SpeedUnits::KPH, 30.5f, "110", "KM/H"},  // 109.8
        {SpeedUnits::MPH, 10.0f, "22", "MPH"},
        {SpeedUnits::EngineUnit, 10.0f, "22", "MPH"},
        {SpeedUnits::KPH, -10.0f, "36", "KM/H"},  // reversing
    };
    for (const Case& c : cases) {
        // Set before the readout is created, because the units name is already checked before any
        // frame has run.
        Progress().GameSettings.SpeedUnits = c.units;
        VehicleSpeedText* speed = MakeSpeedText();
        EXPECT_EQ(text->GetText(), "0");
        EXPECT_EQ(units->GetText(), c.unitsText);
        speed->SetVehicle(bike);
        bike->SetSpeed(c.speed);
        Runner().RunFrames(1);
        EXPECT_EQ(text->GetText(), c.shown) << static_cast<int>(c.units) << " " << c.speed;
        Object::DestroyImmediate(speed->gameObject());
    }
}

TEST_F(HudReadoutsTest, SpeedTextIsRewrittenOnlyWhenTheShownNumberChanges) {
    VehicleSpeedText* speed = MakeSpeedText();
    speed->SetVehicle(bike);
    bike->SetSpeed(10.0f);
    Runner().RunFrames(1);
    ASSERT_EQ(text->GetText(), "36");
    // Overwriting the text makes a rewrite visible: the word survives as long as the rounded
    // number is still 36, and disappears at 37.
    text->SetText("stale");
    bike->SetSpeed(10.1f);  // 36.36
    Runner().RunFrames(1);
    EXPECT_EQ(text->GetText(), "stale");
    bike->SetSpeed(10.2f);  // 36.72
    Runner().RunFrames(1);
    EXPECT_EQ(text->GetText(), "37");
}

TEST_F(HudReadoutsTest, RpmBarSpansTheRangeUpToTheRedline) {
    VehicleRPMImage* bar = nullptr;
    Image* image = nullptr;
    {
        Application::BuildScope scope;
        auto* go = UI::CreateObject("Rpm")->gameObject();
        go->SetActive(false);
        image = go->AddComponent<Image>();
        image->rectTransform()->SetSizeDelta({50.0f, 20.0f});
        bar = go->AddComponent<VehicleRPMImage>();
        bar->m_image = image;
        bar->m_sizeRange = Vector2(100.0f, 300.0f);
        // The upper limit of 15000 does not apply to this bike, as its redline of 7000 ends the
        // range. So 4000 rpm is (4000 - 1000) / (7000 - 1000) = 0.5, which gives a width of 100 +
        // 0.5 * 200 = 200.
        bar->m_rpmRange = Vector2(1000.0f, 15000.0f);
        // From black to white, so the red channel equals the filled fraction and can be checked
        // against the width.
        bar->m_gradient.SetKeys({{Color(0, 0, 0, 1), 0.0f}, {Color(1, 1, 1, 1), 1.0f}}, {});
        go->SetActive(true);
    }
    // Until a vehicle is set the bar has no width at all, not even the minimum of 100.
    EXPECT_EQ(image->rectTransform()->SizeDelta().x, 0.0f);
    bar->SetVehicle(bike);
    struct Case {
        float rpm;
        float width;
    };
    // Values outside the range are clamped: 9000 gives the full width and 0 the smallest one.
    for (const Case& c : {Case{4000.0f, 200.0f}, Case{7000.0f, 300.0f}, Case{9000.0f, 300.0f}, Case{0.0f, 100.0f}}) {
        bike->m_rpmValue = c.rpm;
        Runner().RunFrames(1);
        EXPECT_FLOAT_EQ(image->rectTransform()->SizeDelta().x, c.width) << c.rpm;
        EXPECT_FLOAT_EQ(image->rectTransform()->SizeDelta().y, 20.0f);
        EXPECT_FLOAT_EQ(image->GetColor().r, (c.width - 100.0f) / 200.0f) << c.rpm;
    }
}

TEST(NumberFormatTest, ReadsTheHudFormats) {
    EXPECT_EQ(FormatNumber("{0:0}", 110), "110");
    EXPECT_EQ(FormatNumber("{0:0.0}", 59.94), "59.9");
    EXPECT_EQ(FormatNumber("{0:0.00} ms", 16.666), "16.67 ms");
    EXPECT_EQ(FormatNumber("{0:F0}%", 42.4), "42%");
    EXPECT_EQ(FormatNumber("{0} Hz", 60.0), "60 Hz");
    EXPECT_EQ(FormatNumber("+{0}", 5), "+5");
    // This pattern comes back unchanged as a whole, even though it contains a placeholder with
    // index 0.
    EXPECT_EQ(FormatNumber("{1} {0:#}", 5), "{1} {0:#}");
    // A float a bit off what it stands for shows as that number, not its last bit.
    EXPECT_EQ(FormatNumber("x{0}", static_cast<double>(std::nextafter(1.79f, 2.0f))), "x1.79");
    EXPECT_EQ(FormatNumber("{0}", 0.1), "0.1");
    // Large values are written out in full, with neither grouping nor an exponent.
    EXPECT_EQ(FormatNumber("{0}", 1234567.0), "1234567");
}

}  // namespace

namespace {

using Game::Scripts::Levels::FPSText;
using Game::Scripts::Levels::FrameTimingsView;
using Game::Scripts::Levels::Health;
using Game::Scripts::Levels::HealthBar;
using Game::Scripts::Levels::RefreshRateText;

class FrameReadoutsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tween settings are shared and not owned by the fixture, so TearDown calls Init again
        // with both flags reversed, while the engine is still up.
        Tweens::Init(true, false, TweenLogLevel::Default);
    }
    void TearDown() override {
        Tweens::Init(false, true, TweenLogLevel::Default);
        EngineTest::TearDown();
    }
    static Text* MakeText(const char* name) { return UI::CreateObject(name)->gameObject()->AddComponent<Text>(); }
};

// Frames of 0.025 s correspond to 40 frames per second and 25 ms per frame, the values expected in
// the texts.
TEST_F(FrameReadoutsTest, FrameRateTimingsAndRefreshRateAreWrittenInTheirFormats) {
    Runner().SetFrameTime(0.025f);
    FPSText* fps = nullptr;
    FrameTimingsView* timings = nullptr;
    Text *fpsText = nullptr, *totalText = nullptr, *gpuText = nullptr, *rateText = nullptr;
    {
        Application::BuildScope scope;
        fpsText = MakeText("Fps");
        fps = fpsText->gameObject()->AddComponent<FPSText>();
        fps->m_text = fpsText;
        totalText = MakeText("Total");
        gpuText = MakeText("Gpu");
        timings = totalText->gameObject()->AddComponent<FrameTimingsView>();
        timings->m_totalTimeText = totalText;
        timings->m_GPUTimeText = gpuText;
        timings->m_frameCount = 2;
        rateText = MakeText("Rate");
        rateText->gameObject()->AddComponent<RefreshRateText>()->m_text = rateText;
    }
    Runner().RunFrames(3);
    EXPECT_EQ(fpsText->GetText(), "");  // 0.075 s: not a refresh period yet
    // The fourth frame brings the total to 0.1 s, when the first value is written.
    Runner().RunFrames(1);
    EXPECT_EQ(fpsText->GetText(), "40.0");
    // Full green with some red left is what a blend of yellow and green gives.
    EXPECT_FLOAT_EQ(fpsText->GetColor().g, 1.0f);  // 40 of 60 Hz lies between yellow and green
    EXPECT_GT(fpsText->GetColor().r, 0.0f);
    // Eight frames in total, several times the two frames over which the timings view is set to
    // work.
    Runner().RunFrames(4);
    EXPECT_EQ(totalText->GetText(), "25.00 ms");
    EXPECT_EQ(gpuText->GetText(), "0.00 ms");
    EXPECT_EQ(rateText->GetText(), "60 Hz");
}

TEST_F(FrameReadoutsTest, HealthBarJumpsTheFillerAndEasesTheInsideFiller) {
    Runner().SetFrameTime(0.1f);
    Health health;
    health.Max = 200;
    health.Current.SetValue(200);
    HealthBar* bar = nullptr;
    Image* filler = nullptr;
    Image* inside = nullptr;
    Text* text = nullptr;
    {
        Application::BuildScope scope;
        text = MakeText("Health");
        filler = UI::CreateObject("Filler")->gameObject()->AddComponent<Image>();
        inside = UI::CreateObject("Inside")->gameObject()->AddComponent<Image>();
        bar = text->gameObject()->AddComponent<HealthBar>();
        bar->_text = text;
        bar->_healthFiller = filler;
        bar->_healthInsideFiller = inside;
    }
    bar->Initialize(&health);
    EXPECT_EQ(text->GetText(), "100%");
    // No frame runs before the next two checks, so filler and text must react to the value change
    // itself.
    health.Current.SetValue(100);
    EXPECT_FLOAT_EQ(filler->FillAmount(), 0.5f);
    EXPECT_EQ(text->GetText(), "50%");
    // After 0.2 s the inner filler is still on its way down from 1; after 0.7 s in total it has
    // arrived.
    Runner().RunFrames(2);
    EXPECT_GT(inside->FillAmount(), 0.5f);
    Runner().RunFrames(5);
    EXPECT_FLOAT_EQ(inside->FillAmount(), 0.5f);
    health.Current.SetValue(500);  // clamped
    EXPECT_FLOAT_EQ(filler->FillAmount(), 1.0f);
    EXPECT_EQ(text->GetText(), "100%");
    // The filler is an object of its own, not a child of the bar, so it outlives the bar and can
    // still be read. A listener left behind would lower it to 10 / 200 = 0.05.
    Object::DestroyImmediate(bar->gameObject());
    health.Current.SetValue(10);  // the destroyed bar no longer listens
    EXPECT_FLOAT_EQ(filler->FillAmount(), 1.0f);
}

}  // namespace
