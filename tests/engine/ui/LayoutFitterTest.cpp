/*
 * Checks the two components that resize their own object: one fits a column to what its children
 * ask for, the other holds a width-to-height ratio, alone or against the parent. The tests build a
 * small hierarchy, step the runner once so that layout happens as part of a frame, and then
 * compare the resulting rectangles. Placed rectangles are measured from the parent's upper left
 * corner with y running down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace Engine;

namespace {

using Fit = ContentSizeFitter::FitMode;

// Adds nothing of its own; it gives these tests their suite name on top of the shared layout
// helpers.
class LayoutFitterTest : public UiTest::LayoutFixture {};

TEST_F(LayoutFitterTest, ColumnWithContentSizeFitterTakesItsChildrensSizes) {
    struct Case {
        std::string name;
        Fit horizontal, vertical;
        Vector2 size;
    };
    // Content: at least 80 x 58, preferably 130 x 128 (padding 10 x 20 and two gaps of 4 included).
    const Case cases[] = {
        {"preferred height", Fit::Unconstrained, Fit::PreferredSize, {500, 128}},
        {"preferred both", Fit::PreferredSize, Fit::PreferredSize, {130, 128}},
        {"min both", Fit::MinSize, Fit::MinSize, {80, 58}},
        {"preferred width", Fit::PreferredSize, Fit::Unconstrained, {130, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* column = Root("Column", {500, 500});
        auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->SetPadding({.left = 5, .right = 5, .top = 10, .bottom = 10});
        group->SetSpacing(4);
        group->SetChildForceExpandHeight(false);
        auto* fitter = column->gameObject()->AddComponent<ContentSizeFitter>();
        fitter->SetHorizontalFit(c.horizontal);
        fitter->SetVerticalFit(c.vertical);
        std::vector<RectTransform*> rows{
            Child(column, "A", {.minWidth = 40, .preferredWidth = 80, .minHeight = 20, .preferredHeight = 30}),
            Child(column, "B", {.minWidth = 70, .preferredWidth = 120, .minHeight = 10, .preferredHeight = 50}),
            Child(column, "C", {.minWidth = 30, .preferredWidth = 60, .preferredHeight = 20}),
        };

        Runner().Step();
        EXPECT_EQ(column->Rect().Size(), c.size);
        if (c.size == Vector2(130, 128)) {
            // The rows share the inner width of 120 even though A prefers 80. Tops follow from the
            // heights before them: 10 + 30 + 4 = 44, then 44 + 50 + 4 = 98.
            EXPECT_TRUE(UiTest::Near(Placed(rows[0]), {5, 10, 120, 30}));
            EXPECT_TRUE(UiTest::Near(Placed(rows[1]), {5, 44, 120, 50}));
            EXPECT_TRUE(UiTest::Near(Placed(rows[2]), {5, 98, 120, 20}));
        }
        Object::DestroyImmediate(column->gameObject());
    }
}

TEST_F(LayoutFitterTest, AspectRatioFitterModes) {
    using Mode = AspectRatioFitter::AspectMode;
    struct Case {
        std::string name;
        Mode mode;
        float ratio;
        Engine::Rect placed;  // in a 400 x 200 parent, from its upper left
    };
    // The picture starts as 100 x 100 in the centre, and the ratio is width over height. Fitting a
    // square is limited by the parent's height, giving 200 x 200; enveloping must cover the width
    // too, giving 400 x 400, which sticks out 100 above and below.
    const Case cases[] = {
        {"none", Mode::None, 2, {150, 50, 100, 100}},
        {"width controls height", Mode::WidthControlsHeight, 2, {150, 75, 100, 50}},
        {"height controls width", Mode::HeightControlsWidth, 2, {100, 50, 200, 100}},
        {"fit in parent, square", Mode::FitInParent, 1, {100, 0, 200, 200}},
        {"fit in parent, wide", Mode::FitInParent, 4, {0, 50, 400, 100}},
        {"envelope parent, square", Mode::EnvelopeParent, 1, {0, -100, 400, 400}},
        {"envelope parent, wide", Mode::EnvelopeParent, 4, {-200, 0, 800, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = Root("Parent", {400, 200});
        auto* picture = UI::CreateObject("Picture", parent);
        auto* fitter = picture->gameObject()->AddComponent<AspectRatioFitter>();
        fitter->SetAspectMode(c.mode);
        fitter->SetAspectRatio(c.ratio);

        Runner().Step();
        EXPECT_TRUE(UiTest::Near(Placed(picture), c.placed));
        Object::DestroyImmediate(parent->gameObject());
    }
}

TEST_F(LayoutFitterTest, FitInParentFollowsTheParentsNewSize) {
    auto* parent = Root("Parent", {400, 200});
    auto* picture = UI::CreateObject("Picture", parent);
    // The ratio is left at its default, and the squares expected below show that this is 1.
    picture->gameObject()->AddComponent<AspectRatioFitter>()->SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    Runner().Step();
    EXPECT_TRUE(UiTest::Near(Placed(picture), {100, 0, 200, 200}));

    // Nothing on the picture itself is touched, so the fitter has to react to the parent. Width is
    // now the limit: 100 x 100, centred at (300 - 100) / 2 = 100 from the top.
    parent->SetSizeDelta({100, 300});
    Runner().Step();
    EXPECT_TRUE(UiTest::Near(Placed(picture), {0, 100, 100, 100}));
}

}  // namespace
