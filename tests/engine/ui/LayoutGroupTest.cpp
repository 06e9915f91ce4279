/*
 * Checks where row, column and grid layout groups put their children and which sizes the groups
 * report upwards. Tables of cases describe the settings and the expected rectangles; a test builds
 * a group for each case, forces an immediate rebuild without running a frame, compares the placed
 * children and destroys the group again. Settings and children must be in place before the
 * rebuild, because the rectangles are read straight after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace Engine;

namespace {

class LayoutGroupTest : public UiTest::LayoutFixture {
protected:
    // Three children: A prefers 50 x 30 (at least 20 x 10), B 60 x 40 (at least 30 wide), C 40 x 80 (at least
    // 10 wide) and takes extra height. Each child's own size is its preferred size.
    std::vector<RectTransform*> ThreeChildren(RectTransform* group) {
        auto* a = Child(group, "A", {.minWidth = 20, .preferredWidth = 50, .minHeight = 10, .preferredHeight = 30});
        auto* b = Child(group, "B", {.minWidth = 30, .preferredWidth = 60, .preferredHeight = 40});
        auto* c = Child(group, "C", {.minWidth = 10, .preferredWidth = 40, .preferredHeight = 80, .flexibleHeight = 1});
        // These sizes matter when the group does not control an axis: the children then keep them
        // and are merely positioned.
        a->SetSizeDelta({50, 30});
        b->SetSizeDelta({60, 40});
        c->SetSizeDelta({40, 80});
        return {a, b, c};
    }
};

struct GroupCase {
    std::string name;
    bool vertical;
    Vector2 size;
    TextAnchor alignment;
    // Control lets the group set the child's size on that axis; expand hands out spare space even
    // to children that did not ask for it.
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    bool reverse = false;
    float scaleA = 1;  // A's local scale along x, counted when scaleWidth
    bool scaleWidth = false;
    std::vector<Engine::Rect> placed;  // A, B, C
};

TEST_F(LayoutGroupTest, RowsAndColumnsPlaceChildrenByPaddingSpacingAlignmentAndFlags) {
    using A = TextAnchor;
    // Padding leaves 270 x 80 of a 300 x 100 row, and the children with two gaps prefer 160, so
    // 110 is spare. Centring starts at 10 + 55 = 65; expanding gives each child a third, so A
    // becomes 50 + 36.667 wide. With own sizes A stays 50 wide, centred in that slot at 10 +
    // 18.333. In the short column 40 units lie between the minimum 20 and the preferred 160, so
    // each child gets 1/7 of the way from its minimum to its preferred height: A is 10 + 20 / 7 =
    // 12.857.
    const GroupCase cases[] = {
        {"row, control, upper left", false, {300, 100}, A::UpperLeft, true, true, false, false, false, 1, false,
         {{10, 5, 50, 30}, {65, 5, 60, 40}, {130, 5, 40, 80}}},
        {"row, control, middle center", false, {300, 100}, A::MiddleCenter, true, true, false, false, false, 1, false,
         {{65, 30, 50, 30}, {120, 25, 60, 40}, {185, 5, 40, 80}}},
        {"row, expand width, lower right", false, {300, 100}, A::LowerRight, true, true, true, false, false, 1, false,
         {{10, 55, 86.667f, 30}, {101.667f, 45, 96.667f, 40}, {203.333f, 5, 76.667f, 80}}},
        {"row, expand both", false, {300, 100}, A::LowerRight, true, true, true, true, false, 1, false,
         {{10, 5, 86.667f, 80}, {101.667f, 5, 96.667f, 80}, {203.333f, 5, 76.667f, 80}}},
        {"row, own sizes, expand width, middle center", false, {300, 100}, A::MiddleCenter, false, false, true, false,
         false, 1, false, {{28.333f, 30, 50, 30}, {120, 25, 60, 40}, {221.667f, 5, 40, 80}}},
        {"row, reversed", false, {300, 100}, A::UpperLeft, true, true, false, false, true, 1, false,
         {{120, 5, 50, 30}, {55, 5, 60, 40}, {10, 5, 40, 80}}},
        {"row, child scale width", false, {300, 100}, A::UpperLeft, true, true, false, false, false, 2, true,
         {{10, 5, 100, 30}, {115, 5, 60, 40}, {180, 5, 40, 80}}},
        {"column, control, upper left", true, {300, 200}, A::UpperLeft, true, true, false, false, false, 1, false,
         {{10, 5, 50, 30}, {10, 40, 60, 40}, {10, 85, 40, 100}}},
        {"column, expand both, middle center", true, {300, 200}, A::MiddleCenter, true, true, true, true, false, 1,
         false, {{10, 5, 270, 36.667f}, {10, 46.667f, 270, 46.667f}, {10, 98.333f, 270, 86.667f}}},
        {"column too short: between min and preferred", true, {300, 60}, A::UpperLeft, true, true, false, false,
         false, 1, false, {{10, 5, 50, 12.857f}, {10, 22.857f, 60, 5.714f}, {10, 33.571f, 40, 11.429f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* group = Root("Group", c.size);
        // Rows and columns share a base class, so the settings below are written once for both.
        HorizontalOrVerticalLayoutGroup* layout;
        if (c.vertical)
            layout = group->gameObject()->AddComponent<VerticalLayoutGroup>();
        else
            layout = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
        layout->SetPadding({.left = 10, .right = 20, .top = 5, .bottom = 15});
        layout->SetSpacing(5);
        layout->SetChildAlignment(c.alignment);
        layout->SetChildControlWidth(c.controlWidth);
        layout->SetChildControlHeight(c.controlHeight);
        layout->SetChildForceExpandWidth(c.expandWidth);
        layout->SetChildForceExpandHeight(c.expandHeight);
        layout->SetReverseArrangement(c.reverse);
        layout->SetChildScaleWidth(c.scaleWidth);
        auto children = ThreeChildren(group);
        // Set in every case, but with a scale of 1 it has no effect. At 2, with scaled widths
        // counted, A occupies 100 units and B starts at 10 + 100 + 5 = 115.
        children[0]->transform()->SetLocalScale({c.scaleA, 1, 1});

        LayoutRebuilder::ForceRebuildLayoutImmediate(group);
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_TRUE(UiTest::Near(Placed(children[i]), c.placed[i])) << children[i]->Name();
        // Removes the group together with its children, so the next case starts without them.
        Object::DestroyImmediate(group->gameObject());
    }
}

TEST_F(LayoutGroupTest, GroupReportsItsContentSizesAndSkipsIgnoredAndInactiveChildren) {
    auto* group = Root("Group", {300, 100});
    auto* layout = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->SetPadding({.left = 10, .right = 20, .top = 5, .bottom = 15});
    layout->SetSpacing(5);
    layout->SetChildForceExpandWidth(false);
    auto children = ThreeChildren(group);
    // This child and the inactive one ask for 500 x 500, so counting either by mistake would swamp
    // every sum below.
    auto* ignored = Child(group, "Ignored", {.preferredWidth = 500, .preferredHeight = 500});
    ignored->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    // An odd size as a marker: the final check shows that the group left the ignored child alone.
    ignored->SetSizeDelta({7, 7});
    Child(group, "Inactive", {.preferredWidth = 500, .preferredHeight = 500})->gameObject()->SetActive(false);

    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // Along the row, padding, the three widths and two gaps add up to 100. B's 30 and C's 10 are
    // their minimums, not their preferred widths.
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(group), 30 + 20 + 30 + 10 + 10);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(group), 30 + 50 + 60 + 40 + 10);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(group), 0);
    // Across the row the tallest child counts, not the sum: A's minimum of 10, as B and C set
    // none, plus 20 of padding.
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(group), 20 + 10);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(group), 20 + 80);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleHeight(group), 1);  // across: the largest weight (force expand: 1)
    EXPECT_EQ(ignored->SizeDelta(), Vector2(7, 7));
}

struct GridCase {
    std::string name;
    GridLayoutGroup::Constraint constraint;
    int32_t count;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    TextAnchor alignment;
    // Upper left corners of the cells in the order the children were created, measured from the
    // group's upper left.
    std::vector<Vector2> topLeft;
    float preferredWidth, preferredHeight;
};

TEST_F(LayoutGroupTest, GridFillsCellsByConstraintCornerAndAxis) {
    using G = GridLayoutGroup;
    // Cells step by 60 x 45. Five fit in a row of 300, yet the flexible grid prefers 170, three
    // columns (3 * 60 - 10), and reports 40 of height for the single row it really has. Two
    // columns need three rows, 110 x 130, centred at (95, 35). In the last case filling starts at
    // the lower right and goes up before moving left, so the fifth cell lands at (0, 45) and the
    // place above it stays empty.
    const GridCase cases[] = {
        {"flexible: one row fits all", G::Constraint::Flexible, 2, G::Corner::UpperLeft, G::Axis::Horizontal,
         TextAnchor::UpperLeft, {{0, 0}, {60, 0}, {120, 0}, {180, 0}, {240, 0}}, 170, 40},
        {"two columns, centred", G::Constraint::FixedColumnCount, 2, G::Corner::UpperLeft, G::Axis::Horizontal,
         TextAnchor::MiddleCenter, {{95, 35}, {155, 35}, {95, 80}, {155, 80}, {95, 125}}, 110, 130},
        {"two rows from the lower right, columns first", G::Constraint::FixedRowCount, 2, G::Corner::LowerRight,
         G::Axis::Vertical, TextAnchor::UpperLeft, {{120, 45}, {120, 0}, {60, 45}, {60, 0}, {0, 45}}, 170, 85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* group = Root("Grid", {300, 200});
        auto* grid = group->gameObject()->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({50, 40});
        grid->SetSpacing({10, 5});
        grid->SetConstraint(c.constraint);
        // The flexible case passes a count of 2 as well, and its single row of five shows that the
        // count is ignored there.
        grid->SetConstraintCount(c.count);
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->SetChildAlignment(c.alignment);
        std::vector<RectTransform*> cells;
        // Plain objects without layout elements are enough, because the grid imposes its cell
        // size. Five is odd on purpose of the table: it leaves a last row or column incomplete.
        for (int i = 0; i < 5; ++i) cells.push_back(UI::CreateObject("Cell" + std::to_string(i), group));

        LayoutRebuilder::ForceRebuildLayoutImmediate(group);
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_TRUE(UiTest::Near(Placed(cells[i]), {c.topLeft[i].x, c.topLeft[i].y, 50, 40})) << i;
        // The preferred size describes the block of cells and gaps, so it stays below the group's
        // actual 300 x 200.
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(group), c.preferredWidth);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(group), c.preferredHeight);
        Object::DestroyImmediate(group->gameObject());
    }
}

}  // namespace
