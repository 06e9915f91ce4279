/*
 * Builds small trees of layout groups and checks when and how they are laid out again. Apart from
 * the priority test, which queries LayoutUtility directly, the tests change an input such as a
 * preferred size, the sibling order, the screen size or a text, then run a frame with
 * Runner().Step() or force the pass with Canvas::ForceUpdateCanvases(). A change only marks a
 * layout, so positions read before the pass are still the old ones. Positions are read through
 * Placed(), which measures down from the parent's top edge.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace Engine;

namespace {

// A layout element that is not a LayoutElement, as a text or an image would be.
class Measured : public Behaviour, public ILayoutElement {
public:
    float MinWidth() const override { return min; }
    float PreferredWidth() const override { return preferred; }
    int LayoutPriority() const override { return priority; }
    // A value of -1 means no opinion, so LayoutUtility falls back to an element of lower priority
    // that has one.
    float min = -1, preferred = -1;
    int priority = 0;
};

// Fails to measure itself the first time.
class Faulty : public Behaviour, public ILayoutElement {
public:
    void CalculateLayoutInputHorizontal() override {
        // The count drops before the throw, so the first call sees 1 and throws, while the second
        // sees 0 and passes.
        if (failures-- > 0) throw std::runtime_error("cannot measure");
    }
    float PreferredHeight() const override { return 25; }
    int failures = 1;
};

class LayoutRebuilderTest : public UiTest::LayoutFixture {
protected:
    // A column 200 x 300 whose rows take their preferred heights from the top, full width.
    VerticalLayoutGroup* Column(RectTransform* rt) {
        auto* group = rt->gameObject()->AddComponent<VerticalLayoutGroup>();
        // With force expand on, spare height would be shared out among the rows and their tops
        // would no longer be sums of preferred heights: rows of 40 and 30 leave 230 of the 300
        // units spare.
        group->SetChildForceExpandHeight(false);
        return group;
    }
    static float Top(RectTransform* rt) { return Placed(rt).y; }
    static float Height(RectTransform* rt) { return Placed(rt).height; }
};

TEST_F(LayoutRebuilderTest, ChangedPreferredSizeRelaysOutOnTheNextFrame) {
    auto* column = Root("Column", {200, 300});
    Column(column);
    // The middle row is itself a fitted row whose single cell decides its height.
    auto* a = Child(column, "A", {.preferredHeight = 40});
    auto* row = UI::CreateObject("Row", column);
    // The row gets no LayoutElement, so the height it reports to the column is the one its own
    // group works out from the cell.
    row->gameObject()->AddComponent<HorizontalLayoutGroup>()->SetChildForceExpandHeight(false);
    auto* cell = Child(row, "Cell", {.preferredHeight = 30});
    auto* c = Child(column, "C", {.preferredHeight = 20});
    Runner().Step();
    EXPECT_FLOAT_EQ(Height(row), 30);
    EXPECT_FLOAT_EQ(Top(c), 70);

    // The change is two levels below the column. C moves only if the rebuild reaches the column
    // and does not stop at the row.
    cell->GetComponent<LayoutElement>()->SetPreferredHeight(60);
    EXPECT_FLOAT_EQ(Top(c), 70);  // not before the layout pass
    Runner().Step();
    EXPECT_FLOAT_EQ(Height(row), 60);
    EXPECT_FLOAT_EQ(Height(cell), 60);
    // A's 40 plus the row's new 60.
    EXPECT_FLOAT_EQ(Top(c), 100);

    // Without its element A counts as 0 high, so the row starts at 0 and C at 0 + 60.
    a->GetComponent<LayoutElement>()->SetEnabled(false);  // A has no preferred height now
    Runner().Step();
    EXPECT_FLOAT_EQ(Top(row), 0);
    EXPECT_FLOAT_EQ(Top(c), 60);
}

TEST_F(LayoutRebuilderTest, HierarchyAndSizeChangesRelayOutOnTheNextFrame) {
    auto* column = Root("Column", {200, 300});
    Column(column);
    auto* a = Child(column, "A", {.preferredHeight = 40});
    auto* b = Child(column, "B", {.preferredHeight = 30});
    Runner().Step();
    ASSERT_FLOAT_EQ(Top(b), 40);

    // The steps run in order on one tree, so each expected value builds on what the earlier steps
    // left behind.
    struct Step {
        std::string name;
        std::function<void()> change;
        float topA, topB, widthB;
    };
    // After the reorder B (30 high) is first and A starts at 30. While B is inactive A moves up to
    // 0, and B simply keeps its last place and width. The added child is 5 high and pushes both
    // down, to 5 and 35; destroying it as Child(0) brings back 0 and 30, now at the resized width
    // of 120.
    const Step steps[] = {
        {"reorder", [&] { b->gameObject()->SetSiblingIndex(0); }, 30, 0, 200},
        {"deactivate", [&] { b->gameObject()->SetActive(false); }, 0, 0, 200},
        {"activate", [&] { b->gameObject()->SetActive(true); }, 30, 0, 200},
        {"add a child on top",
         [&] {
             auto* top = UI::CreateObject("Top", column);
             top->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(5);
             top->gameObject()->SetSiblingIndex(0);
         },
         35, 5, 200},
        {"resize the group", [&] { column->SetSizeDelta({120, 300}); }, 35, 5, 120},
        {"destroy a child", [&] { Object::DestroyImmediate(column->gameObject()->Child(0)); }, 30, 0, 120},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        Runner().Step();
        EXPECT_FLOAT_EQ(Top(a), s.topA);
        EXPECT_FLOAT_EQ(Top(b), s.topB);
        EXPECT_FLOAT_EQ(Placed(b).width, s.widthB);
    }
}

TEST_F(LayoutRebuilderTest, StretchedGroupFollowsItsCanvasWhenTheScreenTurns) {
    auto* canvas = UI::CreateObject("Canvas");
    canvas->gameObject()->AddComponent<Canvas>();
    auto* panel = UI::CreateObject("Panel", canvas);
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    panel->SetSizeDelta({0, 0});
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Both children leave all their sizes unset, so their widths come from force expand alone:
    // 1920 / 2 = 960 each.
    group->SetChildForceExpandWidth(true);
    auto* a = Child(panel, "A", {});
    auto* b = Child(panel, "B", {});
    Runner().Step();
    EXPECT_FLOAT_EQ(Placed(b).x, 960);

    // The panel is stretched over the canvas, so the new screen width reaches the group through
    // the canvas and the panel's anchors: 1080 / 2 = 540.
    Platform::SetScreenSize(1080, 1920);
    Runner().Step();
    EXPECT_FLOAT_EQ(Placed(a).width, 540);
    EXPECT_FLOAT_EQ(Placed(b).x, 540);
    EXPECT_FLOAT_EQ(Placed(b).height, 1920);
}

TEST_F(LayoutRebuilderTest, PassIsInstalledAgainAfterAnEngineReset) {
    // The second round builds its column after the reset, so it passes only if the layout pass is
    // hooked up again and not just once per process.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto* column = Root("Column", {200, 300});
        Column(column);
        Child(column, "A", {.preferredHeight = 40});
        auto* b = Child(column, "B", {.preferredHeight = 30});
        Runner().Step();
        EXPECT_FLOAT_EQ(Top(b), 40);
        // The runner goes before the application state is reset; the next round's Runner() call
        // comes after both.
        runner.reset();
        Application::ResetForTests();
    }
}

TEST_F(LayoutRebuilderTest, LayoutsStillRunAfterAStepThrew) {
    auto* column = Root("Column", {200, 300});
    Column(column);
    auto* faulty = UI::CreateObject("Faulty", column);
    faulty->gameObject()->AddComponent<Faulty>();
    auto* b = Child(column, "B", {.preferredHeight = 30});
    Runner().Step();  // the pass fails and logs
    // Nothing in the tree has changed since the failed pass, so the column is marked by hand to
    // get a second one.
    LayoutRebuilder::MarkLayoutForRebuild(column);
    Runner().Step();
    // The exception must not leave the rebuilding flag set.
    EXPECT_FALSE(LayoutRebuilder::IsRebuilding());
    // Faulty now measures itself, and its preferred height of 25 puts B at 25.
    EXPECT_FLOAT_EQ(Top(b), 25);
}

TEST_F(LayoutRebuilderTest, MarkedLayoutsAreRebuiltByForceUpdateCanvasesAndOnlyThen) {
    auto* column = Root("Column", {200, 300});
    Column(column);
    Child(column, "A", {.preferredHeight = 40});
    auto* b = Child(column, "B", {.preferredHeight = 30});
    // Building the tree has only marked the column, so B has not been placed yet.
    EXPECT_NE(Top(b), 40);
    // No frame has run so far, so this call alone does the layout.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(Top(b), 40);

    // Without a controller on it or a group above it, a rect marks nothing.
    auto* loose = Root("Loose", {10, 10});
    LayoutRebuilder::MarkLayoutForRebuild(loose);
    Runner().Step();
    EXPECT_EQ(loose->SizeDelta(), Vector2(10, 10));
}

TEST_F(LayoutRebuilderTest, UtilityTakesTheHighestPriorityWithAnOpinion) {
    // With equal priorities each property takes its own maximum: min is max(20, 10) = 20 and
    // preferred is max(50, 70) = 70. A preferred width is never read below the min, so 40 and 30
    // give 40 for both.
    struct Case {
        std::string name;
        int priority;
        float min, preferred;
        bool enabled;
        float readMin, readPreferred;
    };
    // The object also has a LayoutElement of priority 1 with min width 20 and preferred width 50.
    const Case cases[] = {
        {"lower priority is ignored", 0, 90, 90, true, 20, 50},
        {"same priority: the larger", 1, 10, 70, true, 20, 70},
        {"higher priority wins, smaller or not", 2, 5, 30, true, 5, 30},
        {"higher priority without opinion", 2, -1, -1, true, 20, 50},
        {"preferred below min reads as min", 2, 40, 30, true, 40, 40},
        {"disabled is ignored", 5, 1, 1, false, 20, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = Root("Element", {10, 10});
        Element(rt, {.minWidth = 20, .preferredWidth = 50});
        auto* measured = rt->gameObject()->AddComponent<Measured>();
        measured->priority = c.priority;
        measured->min = c.min;
        measured->preferred = c.preferred;
        measured->SetEnabled(c.enabled);
        EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(rt), c.readMin);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), c.readPreferred);
        // Neither component has an opinion on flexible width, and the utility then answers 0, not
        // -1.
        EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(rt), 0);
        Object::DestroyImmediate(rt->gameObject());
    }
}

}  // namespace

namespace {

TEST_F(LayoutRebuilderTest, ATextsNewContentRelaysOutOnTheNextFrame) {
    auto* column = Root("Column", {400, 300});
    Column(column)->SetChildControlWidth(true);
    // The fitter replaces the column's starting width of 400 with its preferred width, which comes
    // from the label.
    column->gameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* label = UI::CreateObject("Label", column)->gameObject()->AddComponent<Text>();
    label->SetFontSize(20);
    label->SetText("Play");
    Runner().Step();
    float shortWidth = column->Rect().width;
    EXPECT_GT(shortWidth, 0.0f);
    label->SetText("Play online with friends");
    Runner().Step();
    // The new text has 24 characters against 4, about six times as many; asking for three times
    // leaves room for differing glyph widths.
    EXPECT_GT(column->Rect().width, shortWidth * 3.0f) << "the column follows the text's preferred width";
}

}  // namespace
