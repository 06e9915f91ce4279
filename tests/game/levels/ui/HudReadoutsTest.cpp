#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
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
    const Case cases[] = {
        {SpeedUnits::KPH, 30.5f, "110", "KM/H"},  // 109.8
        {SpeedUnits::MPH, 10.0f, "22", "MPH"},
        {SpeedUnits::EngineUnit, 10.0f, "22", "MPH"},
        {SpeedUnits::KPH, -10.0f, "36", "KM/H"},  // reversing
    };
    for (const Case& c : cases) {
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
        bar->m_rpmRange = Vector2(1000.0f, 15000.0f);
        bar->m_gradient.SetKeys({{Color(0, 0, 0, 1), 0.0f}, {Color(1, 1, 1, 1), 1.0f}}, {});
        go->SetActive(true);
    }
    EXPECT_EQ(image->rectTransform()->SizeDelta().x, 0.0f);
    bar->SetVehicle(bike);
    struct Case {
        float rpm;
        float width;
    };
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
    EXPECT_EQ(FormatNumber("{1} {0:#}", 5), "{1} {0:#}");
}

}  // namespace
