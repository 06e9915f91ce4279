/*
 * Runs the sliding language panel in a small UI tree: a panel, a view inside it and a content
 * object with one toggle per language. Build assembles the tree and keeps the scroll list for the
 * test, then the Runner's fixed frames drive the scrolling and sliding, so positions can be read
 * between frames. The tests cover the jump to the current language, the spread of scroll
 * positions, a reversal in mid-slide, and the arrow together with the linker form of the panel.
 */
#include "tavro/core/localization/SlidingPanel.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiTestSupport.h"
#include "tavro/core/localization/PickerFixture.h"
#include "tavro/core/linker/SlidingPanel.h"

namespace {

using Tavro::Localization::LangToggle;
using Tavro::Localization::SlidingPanel;

// A 200 x 300 panel holding a vertical list whose content is three times its 100-unit view; frames of 0.1 s.
class SlidingPanelTest : public TavroTests::PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        // At 0.1 s a frame, a slide takes several frames and can be caught halfway.
        Runner().SetFrameTime(0.1f);
        Runner().Step();
    }

    template <class Panel = SlidingPanel>
    Panel* Build(const std::vector<Languages::Language>& languages) {
        // Objects built inside this scope wake when it ends, so the toggles' languages and the
        // slide direction are set before the panel wakes.
        Engine::Application::BuildScope scope;
        Engine::RectTransform* rect = Engine::UI::CreateObject("Panel");
        rect->SetSizeDelta({200.0f, 300.0f});
        Engine::RectTransform* view = Engine::UI::CreateObject("View", rect);
        view->SetSizeDelta({200.0f, 100.0f});
        Engine::RectTransform* content = Engine::UI::CreateObject("Content", view);
        content->SetSizeDelta({200.0f, 300.0f});
        list = view->gameObject()->AddComponent<Engine::ScrollRect>();
        list->SetContent(content);
        list->SetHorizontal(false);
        list->SetMovementType(Engine::ScrollRect::MovementType::Clamped);
        for (auto lang : languages) {
            auto* item = Engine::UI::CreateObject(Languages::NameOf(lang), content)->gameObject();
            item->AddComponent<LangToggle>()->lang = lang;
        }
        // The panel type is a template parameter so that the linker form is built on exactly the
        // same tree.
        auto* panel = rect->gameObject()->AddComponent<Panel>();
        panel->slide_direction = {0.0f, 1.0f};
        return panel;
    }

    // Null until Build has run, and it points to the list of the latest Build.
    Engine::ScrollRect* list = nullptr;
};

// German is the last of three, so its scroll position is 2 / 2 = 1. The vertical list counts from
// the other end, so 0 is expected.
TEST_F(SlidingPanelTest, OpeningScrollsAVerticalListToTheCurrentLanguageInTheNextFrame) {
    Offer({Language::English, Language::Russian, Language::German});
    Install(Language::German);
    SlidingPanel* panel = Build({Language::English, Language::Russian, Language::German});
    Runner().Step();
    ASSERT_EQ(panel->children.size(), 3u);
    // Starts at the opposite end, so that reaching 0 can only come from opening the panel.
    list->SetVerticalNormalizedPosition(1.0f);

    panel->ShowMenu();
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1.0f, 1e-4f);
    Runner().Step();
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST_F(SlidingPanelTest, ScrollPositionsSpreadOverTheChildren) {
    SlidingPanel* panel = Build({});
    Runner().Step();
    // With no children there is no spread to divide by, and index 0 reads 1.
    EXPECT_EQ(panel->GetScrollPos(0), 1.0f);
    // With three entries the position is index / (count - 1), giving 0 / 2, 1 / 2 and 2 / 2.
    panel->children.resize(3);
    EXPECT_EQ(panel->GetScrollPos(0), 0.0f);
    EXPECT_EQ(panel->GetScrollPos(1), 0.5f);
    EXPECT_EQ(panel->GetScrollPos(2), 1.0f);
}

TEST_F(SlidingPanelTest, ASecondQuickCallMovesBackFromWhereTheFirstHadGotAndEndsHidden) {
    SlidingPanel* panel = Build({});
    Runner().Step();
    Engine::RectTransform* rect = panel->Slider;
    ASSERT_NE(rect, nullptr);
    EXPECT_FALSE(panel->sliderShown);

    panel->ShowMenu();
    // Two frames leave the slide strictly between its ends, 0 and the panel's height of 300.
    Runner().RunFrames(2);
    const float reached = rect->LocalPosition().y;
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 300.0f);

    panel->ShowMenu();
    EXPECT_FALSE(panel->sliderShown);
    EXPECT_TRUE(panel->isMoving);
    std::vector<float> path;
    Runner().RunUntil(
        [&] {
            // The condition also records the height each time it is checked, which gives the whole
            // way back.
            path.push_back(rect->LocalPosition().y);
            return !panel->isMoving;
        },
        50);
    EXPECT_FALSE(panel->isMoving);
    EXPECT_FALSE(panel->sliderShown);
    ASSERT_FALSE(path.empty());
    // A jump to the open position before turning back would show up as a sample above the turning
    // point.
    for (float y : path) EXPECT_LE(y, reached + 1e-3f);
    // Further frames show that nothing left over from the first call moves the panel again.
    Runner().RunFrames(5);
    EXPECT_TRUE(UiTest::Near(rect->LocalPosition(), Engine::Vector3::Zero()));
    EXPECT_TRUE(UiTest::Near(rect->transform()->LocalPosition(), Engine::Vector3::Zero()));
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TEST_F(SlidingPanelTest, TheArrowTurnsWithThePanelAndTheLinkerFormSlidesToo) {
    auto* panel = Build<Tavro::Linker::SlidingPanel>({});
    Engine::RectTransform* arrow = Engine::UI::CreateObject("Arrow", panel->Slider.Get());
    panel->Rotator = arrow;
    Runner().Step();

    panel->ShowMenu();
    Runner().RunUntil([&] { return !panel->isMoving; }, 50);
    EXPECT_NEAR(arrow->transform()->LocalEulerAngles().z, 180.0f, 1e-3f);
    EXPECT_TRUE(UiTest::Near(panel->Slider->LocalPosition(), Engine::Vector3(0.0f, 300.0f, 0.0f)));
    panel->ShowMenu();
    Runner().RunUntil([&] { return !panel->isMoving; }, 50);
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 when the arrow is
    // back. Squaring it accepts both.
    EXPECT_NEAR(arrow->transform()->LocalRotation().w * arrow->transform()->LocalRotation().w, 1.0f, 1e-4f);
}
#pragma GCC diagnostic pop

}  // namespace
