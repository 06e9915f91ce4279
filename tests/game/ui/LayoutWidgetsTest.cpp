/*
 * Checks two layout components by the size a rectangle has after a layout pass: a fitter that lets
 * content grow beyond its parent but not shrink below it, and a limiter that holds a size between
 * a minimum and a maximum. The table tests build a fresh object for each case, force a rebuild and
 * destroy the object again. The last test leaves the rebuild to the normal frame step instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutTestSupport.h"
#include "game/ui/CustomContentSizeFitter.h"
#include "game/ui/RectSizeLimiter.h"

using namespace Engine;
using Game::Scripts::UI::CustomContentSizeFitter;
using Game::Scripts::UI::RectSizeLimiter;
using FitMode = CustomContentSizeFitter::FitMode;

namespace {

class LayoutWidgetsTest : public UiTest::LayoutFixture {};

struct FitCase {
    std::string name;
    Vector2 parent;
    // An Unconstrained axis keeps the size the content already had, 50 wide or 40 high.
    FitMode horizontal, vertical;
    UiTest::Sizes content;
    Vector2 expected;
};

// On a fitted axis the result is max(parent, content): a preferred height of 120 in a parent 300
// high gives 300, while 800 gives 800.
TEST_F(LayoutWidgetsTest, FitterTakesTheLargerOfTheParentAndTheContent) {
    const std::vector<FitCase> cases = {
        {"preferred below the parent", {400, 300}, FitMode::Unconstrained, FitMode::PreferredSize,
         {.preferredHeight = 120}, {50, 300}},
        {"preferred above the parent", {400, 300}, FitMode::Unconstrained, FitMode::PreferredSize,
         {.preferredHeight = 800}, {50, 800}},
        {"minimum below the parent", {200, 50}, FitMode::MinSize, FitMode::Unconstrained, {.minWidth = 10},
         {200, 40}},
        {"both axes", {200, 50}, FitMode::PreferredSize, FitMode::MinSize, {.preferredWidth = 260, .minHeight = 20},
         {260, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* parent = Root("Parent", c.parent);
        RectTransform* content = Child(parent, "Content", c.content);
        content->SetSizeDelta({50, 40});
        auto* fitter = content->gameObject()->AddComponent<CustomContentSizeFitter>();
        fitter->SetHorizontalFit(c.horizontal);
        fitter->SetVerticalFit(c.vertical);
        LayoutRebuilder::ForceRebuildLayoutImmediate(content);
        EXPECT_FLOAT_EQ(content->Rect().width, c.expected.x);
        EXPECT_FLOAT_EQ(content->Rect().height, c.expected.y);
        Object::DestroyImmediate(parent->gameObject());
    }
}

struct LimitCase {
    std::string name;
    // A limit of 0 leaves that side of the axis open. The four vectors share a type, so a mixed-up
    // order in the table would still compile.
    Vector2 max, min, size, expected;
};

// Where the limits contradict each other the minimum has the last word: with a maximum of 100 and
// a minimum of 120, both 150 and 80 end at 120.
TEST_F(LayoutWidgetsTest, LimiterKeepsTheSizeBetweenItsLimits) {
    const std::vector<LimitCase> cases = {
        {"above the maximum, no height limit", {100, 0}, {0, 0}, {150, 70}, {100, 70}},
        {"within the limits", {100, 80}, {50, 20}, {70, 60}, {70, 60}},
        {"below the minimum", {0, 0}, {120, 90}, {30, 40}, {120, 90}},
        {"a minimum above the maximum wins from above", {100, 0}, {120, 0}, {150, 10}, {120, 10}},
        {"a minimum above the maximum wins from below", {100, 0}, {120, 0}, {80, 10}, {120, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rect = Root("Limited", c.size);
        auto* limiter = rect->gameObject()->AddComponent<RectSizeLimiter>();
        limiter->m_rectTransform = rect;
        limiter->SetMaxSize(c.max);
        limiter->SetMinSize(c.min);
        LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        EXPECT_FLOAT_EQ(rect->Rect().width, c.expected.x);
        EXPECT_FLOAT_EQ(rect->Rect().height, c.expected.y);
        Object::DestroyImmediate(rect->gameObject());
    }
}

TEST_F(LayoutWidgetsTest, NewLimitIsAppliedByTheNextLayoutPass) {
    RectTransform* rect = Root("Limited", {150, 70});
    auto* limiter = rect->gameObject()->AddComponent<RectSizeLimiter>();
    limiter->m_rectTransform = rect;
    // Gets the layout work of the set-up out of the way; without limits the width stays 150.
    Runner().Step();
    EXPECT_FLOAT_EQ(rect->Rect().width, 150);

    limiter->SetMaxSize({100, 0});
    // No rebuild is forced here, so SetMaxSize itself has to request the pass that cuts 150 to
    // 100.
    Runner().Step();
    EXPECT_FLOAT_EQ(rect->Rect().width, 100);
    EXPECT_FLOAT_EQ(rect->Rect().height, 70);
}

}  // namespace
