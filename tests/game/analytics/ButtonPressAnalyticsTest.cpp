/*
 * Checks that ButtonPressAnalytics sends its _eventName text as a LogScreen event on each click of
 * the button on its own object, and only warns when that object has no button. The fixture
 * flattens every logged event to one string in `sent`. Clicks are taps simulated at the button's
 * place on the screen.
 */
#include "game/analytics/ButtonPressAnalytics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTestSupport.h"
#include "tavro/core/analytics/AnalyticsManager.h"
#include "tavro/core/gui/CanvasConstructor.h"

namespace {

using Game::Scripts::Analytics::ButtonPressAnalytics;
using Tavro::AnalyticsManager;
using Tavro::CanvasConstructor;

class ButtonPressAnalyticsTest : public UiTest::EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::Android);
        AnalyticsManager::ResetForTests();
        AnalyticsManager::OnLogEvent() += [this](const std::string& name,
                                                 const std::optional<AnalyticsManager::Fields>& fields) {
            // The message is appended only when the field exists, and std::get throws if it holds
            // something other than a string.
            sent.push_back(
                name + (fields && fields->count("message") ? " " + std::get<std::string>(fields->at("message")) : ""));
        };
    }
    void TearDown() override {
        // The listener captures this fixture, so it is dropped before the rest is torn down.
        AnalyticsManager::ResetForTests();
        EventFixture::TearDown();
    }
    Engine::Button* MakeButton() {
        Engine::RectTransform* canvas = nullptr;
        CanvasConstructor::CreateCanvas("Canvas", Engine::RenderMode::ScreenSpaceOverlay, canvas);
        return CanvasConstructor::AddButton(canvas, "Play", {});
    }
    void TapButton(Engine::Button* button) {
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 50) and
        // (300, 110) give a tap at (200, 80). The canvas is a screen overlay, so its world corners
        // serve directly as tap coordinates.
        auto corners = button->gameObject()->GetComponent<Engine::RectTransform>()->WorldCorners();
        Tap({(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f});
    }

    std::vector<std::string> sent;
};

TEST_F(ButtonPressAnalyticsTest, EachClickOfItsButtonSendsTheEditorText) {
    Engine::Button* button = MakeButton();
    {
        Engine::Application::BuildScope scope;  // as a template builds it: the field is set before Awake
        button->gameObject()->AddComponent<ButtonPressAnalytics>()->_eventName = "Garage_Play";
    }
    Runner().Step();
    TapButton(button);
    TapButton(button);
    EXPECT_EQ(sent, (std::vector<std::string>{"LogScreen Garage_Play", "LogScreen Garage_Play"}));
}

TEST_F(ButtonPressAnalyticsTest, WithoutAButtonItWarnsAndSendsNothing) {
    auto* go = Engine::GameObject::Create("Plain");
    go->AddComponent<ButtonPressAnalytics>()->_eventName = "Nothing";
    // Expected before any frame has run, so the search for the button happens while the component
    // is being added.
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Warning, "ButtonPressAnalytics: no button on Plain"));
    Runner().Step();
    EXPECT_TRUE(sent.empty());
}

}  // namespace
