/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size delta into a
 * rectangle and a local position. On each axis the size is the anchor span times the parent's size
 * plus the size delta, and the pivot sits at the anchored position from the anchor reference
 * point. The tests reach this through the plain setters, the offset, inset and size helpers, and a
 * direct local position. Rectangles and children's positions follow a parent's change at once, but
 * a new screen size reaches the transforms of a canvas's children only with the next frame. The
 * last tests cover reparenting and UI::CreateObject().
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "UiTestSupport.h"

using namespace Engine;

namespace {

class RectTransformTest : public UiTest::Fixture {
protected:
    // A 400 x 200 parent centred on its pivot: its rectangle is (-200, -100) to (200, 100).
    RectTransform* Parent() {
        auto* parent = UI::CreateObject("Parent");
        // The parent has no canvas and no parent, so its size is exactly the size delta.
        parent->SetSizeDelta({400.0f, 200.0f});
        return parent;
    }
    // The child's rectangle in its parent's space.
    static Engine::Rect InParent(RectTransform* rt) {
        // Rect() is relative to the pivot and the local position is where the pivot sits, so
        // adding them gives the place in the parent. Scale and rotation are ignored, so this suits
        // only children that have neither.
        Engine::Rect r = rt->Rect();
        Vector3 p = rt->transform()->LocalPosition();
        return {r.x + p.x, r.y + p.y, r.width, r.height};
    }
};

// The own rectangle starts at minus pivot times size: pivot (1, 1) with size 100 x 50 starts at
// (-100, -50).
struct LayoutCase {
    std::string name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Engine::Rect own;       // in the child's space
    Engine::Rect inParent;  // where it lands in the parent's space
};

TEST_F(RectTransformTest, RectFromAnchorsPivotPositionAndSize) {
    // Take the full-width row: the width is 400 + 0 and the height 0 + 60. Its anchors meet the
    // pivot at (0, 100) in the parent, the position lowers that to (0, -20), and with the pivot on
    // the top edge the row reaches down to -80. In the inset stretch the width is 400 - 20 = 380
    // and the left edge is -200 + 10 = -190.
    const LayoutCase cases[] = {
        {"point centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
         {-50, -25, 100, 50}, {-50, -25, 100, 50}},
        {"point centre, pivot lower left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {100, 50},
         {0, 0, 100, 50}, {10, 20, 100, 50}},
        {"point upper right, pivot upper right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 50},
         {-100, -50, 100, 50}, {95, 45, 100, 50}},
        {"point lower left, pivot centre", {0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 25}, {100, 50},
         {-50, -25, 100, 50}, {-200, -100, 100, 50}},
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
         {-200, -100, 400, 200}, {-200, -100, 400, 200}},
        {"stretch inset 10, 5", {0, 0}, {1, 1}, {0, 0}, {10, 5}, {-20, -10},
         {0, 0, 380, 190}, {-190, -95, 380, 190}},
        {"stretch, pivot upper right", {0, 0}, {1, 1}, {1, 1}, {0, 0}, {-40, -40},
         {-360, -160, 360, 160}, {-160, -60, 360, 160}},
        {"full-width row 60 tall, top 120 below the parent's", {0, 1}, {1, 1}, {0.5f, 1}, {0, -120}, {0, 60},
         {-200, -60, 400, 60}, {-200, -80, 400, 60}},
        {"right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
         {-100, -100, 200, 200}, {0, -100, 200, 200}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
         {-100, -100, 200, 200}, {-200, -100, 200, 200}},
    };
    // One parent serves all cases; siblings do not affect each other, as there is no layout group.
    auto* parent = Parent();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* child = UI::CreateObject(c.name, parent);
        child->SetAnchorMin(c.anchorMin);
        child->SetAnchorMax(c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetAnchoredPosition(c.anchoredPosition);
        child->SetSizeDelta(c.sizeDelta);
        EXPECT_TRUE(UiTest::Near(child->Rect(), c.own));
        EXPECT_TRUE(UiTest::Near(InParent(child), c.inParent));
    }
}

TEST_F(RectTransformTest, NestedRectsUnderAScaledRootCanvas) {
    // 1920 x 1080 pixels against a 960 x 540 reference: two pixels per canvas unit.
    auto* root = UI::CreateObject("Canvas");
    root->gameObject()->AddComponent<Canvas>();
    auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({960.0f, 540.0f});
    // Width and height both give a ratio of 2, so the choice of axis does not affect the result.
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);

    auto* panel = UI::CreateObject("Panel", root);
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    // The offsets pull each edge in by 100 units, leaving 960 - 200 = 760 by 540 - 200 = 340.
    panel->SetOffsetMin({100, 100});
    panel->SetOffsetMax({-100, -100});
    auto* badge = UI::CreateObject("Badge", panel);
    badge->SetAnchorMin({1, 1});
    badge->SetAnchorMax({1, 1});
    // With the pivot in its upper right corner too, the badge sits exactly in the panel's corner.
    badge->SetPivot({1, 1});
    badge->SetSizeDelta({50, 50});

    EXPECT_TRUE(UiTest::Near(root->Rect(), {-480, -270, 960, 540}));
    EXPECT_TRUE(UiTest::Near(panel->Rect(), {-380, -170, 760, 340}));
    EXPECT_TRUE(UiTest::Near(badge->Rect(), {-50, -50, 50, 50}));

    // The corners run clockwise from the lower left: lower left, upper left, upper right, lower
    // right.
    auto screen = root->WorldCorners();
    EXPECT_TRUE(UiTest::Near(screen[0], {0, 0, 0}));
    EXPECT_TRUE(UiTest::Near(screen[1], {0, 1080, 0}));
    EXPECT_TRUE(UiTest::Near(screen[2], {1920, 1080, 0}));
    EXPECT_TRUE(UiTest::Near(screen[3], {1920, 0, 0}));
    auto corners = badge->WorldCorners();
    // The panel's upper right corner is (380, 170) from the canvas centre, which is ((480 + 380) *
    // 2, (270 + 170) * 2) = (1720, 880) in pixels. The badge's 50 units are 100 pixels, so its
    // lower left is (1620, 780).
    EXPECT_TRUE(UiTest::Near(corners[0], {1620, 780, 0}));
    EXPECT_TRUE(UiTest::Near(corners[2], {1720, 880, 0}));
}

TEST_F(RectTransformTest, OffsetsMoveOneEdgeWhateverThePivot) {
    auto* parent = Parent();
    for (Vector2 pivot : {Vector2(0.5f, 0.5f), Vector2(0.2f, 0.7f), Vector2(1, 0)}) {
        SCOPED_TRACE(pivot.x);
        auto* child = UI::CreateObject("Child", parent);
        child->SetPivot(pivot);
        child->SetAnchorMin({0, 0});
        child->SetAnchorMax({1, 1});
        child->SetSizeDelta({0, 0});
        child->SetOffsetMin({10, 20});
        // Only the lower left corner moves: -200 + 10 = -190 and -100 + 20 = -80, while the size
        // shrinks to 390 x 180.
        EXPECT_TRUE(UiTest::Near(InParent(child), {-190, -80, 390, 180}));
        child->SetOffsetMax({-30, -40});
        // Now the upper right corner moves and the lower left stays: 390 - 30 = 360 and 180 - 40 =
        // 140.
        EXPECT_TRUE(UiTest::Near(InParent(child), {-190, -80, 360, 140}));
        EXPECT_EQ(child->OffsetMin(), Vector2(10, 20));
        EXPECT_EQ(child->OffsetMax(), Vector2(-30, -40));
    }
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsKeepsTheAnchors) {
    auto* parent = Parent();
    auto* stretched = UI::CreateObject("Stretched", parent);
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    // The anchors already span 400, so a width of 100 needs a delta of 100 - 400 = -300. The
    // vertical delta keeps its initial 100, which makes the height 200 + 100 = 300.
    EXPECT_EQ(stretched->SizeDelta(), Vector2(-300, 100));
    EXPECT_TRUE(UiTest::Near(stretched->Rect(), {-50, -150, 100, 300}));
    EXPECT_EQ(stretched->AnchorMax(), Vector2(1, 1));

    auto* point = UI::CreateObject("Point", parent);
    point->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
    // With both anchors at one point the span is 0 and the delta is the size itself.
    EXPECT_EQ(point->SizeDelta(), Vector2(100, 30));
}

TEST_F(RectTransformTest, InsetAndSizeFromEachParentEdge) {
    struct Case {
        RectTransform::Edge edge;
        Engine::Rect inParent;
    };
    // Inset 10, size 50, pivot (0.3, 0.8); the other axis keeps its centred anchors and 100-unit size.
    const Case cases[] = {
        {RectTransform::Edge::Left, {-190, -80, 50, 100}},
        {RectTransform::Edge::Right, {140, -80, 50, 100}},
        {RectTransform::Edge::Top, {-30, 40, 100, 50}},
        {RectTransform::Edge::Bottom, {-30, -90, 100, 50}},
    };
    auto* parent = Parent();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        auto* child = UI::CreateObject("Child", parent);
        child->SetPivot({0.3f, 0.8f});
        child->SetInsetAndSizeFromParentEdge(c.edge, 10, 50);
        EXPECT_TRUE(UiTest::Near(InParent(child), c.inParent));
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSizeAtOnce) {
    auto* parent = Parent();
    auto* corner = UI::CreateObject("Corner", parent);
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    auto* inner = UI::CreateObject("Inner", corner);
    inner->SetAnchorMin({0, 0});
    inner->SetAnchorMax({0, 0});
    // No frame is run in this test, so each position has to be up to date as soon as it is read.
    EXPECT_TRUE(UiTest::Near(corner->transform()->LocalPosition(), {200, 100, 0}));

    parent->SetSizeDelta({600, 300});
    EXPECT_TRUE(UiTest::Near(corner->transform()->LocalPosition(), {300, 150, 0}));
    corner->SetPivot({1, 1});
    // The corner's own place does not change, but its rectangle now runs from (-100, -100) to (0,
    // 0), and the inner object is anchored to the lower left of it.
    EXPECT_TRUE(UiTest::Near(inner->transform()->LocalPosition(), {-100, -100, 0}));
}

TEST_F(RectTransformTest, LocalPositionIsSetThroughTheAnchoredPositionAndSurvivesTheLayoutPass) {
    auto* root = UI::CreateObject("Canvas");
    root->gameObject()->AddComponent<Canvas>();
    auto* parent = UI::CreateObject("Parent", root);
    parent->SetSizeDelta({400, 200});
    auto* child = UI::CreateObject("Child", parent);
    child->SetAnchorMin({1, 0});
    child->SetAnchorMax({1, 0});
    EXPECT_TRUE(UiTest::Near(child->LocalPosition(), {200, -100, 0}));

    child->SetLocalPosition({10, 20, 3});
    EXPECT_TRUE(UiTest::Near(child->LocalPosition(), {10, 20, 3}));
    EXPECT_TRUE(UiTest::Near(child->transform()->LocalPosition(), {10, 20, 3}));
    // The anchors sit at (200, -100) in the parent, so the stored position is 10 - 200 = -190 and
    // 20 + 100 = 120.
    EXPECT_TRUE(UiTest::Near({child->AnchoredPosition().x, child->AnchoredPosition().y, 0}, {-190, 120, 0}));
    Runner().Step();
    // The pass derives the position from the anchors again, so a value written only to the
    // transform would be lost here.
    EXPECT_TRUE(UiTest::Near(child->transform()->LocalPosition(), {10, 20, 3}));

    root->SetLocalPosition({1, 2, 5});
    // A root canvas keeps its x and y at the screen centre and takes only the z from the caller.
    EXPECT_TRUE(UiTest::Near(root->LocalPosition(), {960, 540, 5}));
}

TEST_F(RectTransformTest, RootCanvasFollowsTheScreenOnTheNextFrame) {
    auto* root = UI::CreateObject("Canvas");
    root->gameObject()->AddComponent<Canvas>();
    auto* pin = UI::CreateObject("Pin", root);
    pin->SetAnchorMin({1, 1});
    pin->SetAnchorMax({1, 1});
    EXPECT_TRUE(UiTest::Near(pin->transform()->LocalPosition(), {960, 540, 0}));

    Platform::SetScreenSize(1080, 2400);
    // The canvas works out its rectangle on reading, while the pin's transform is checked only
    // after the next frame.
    EXPECT_TRUE(UiTest::Near(root->Rect(), {-540, -1200, 1080, 2400}));  // read fresh
    Runner().Step();
    EXPECT_TRUE(UiTest::Near(pin->transform()->LocalPosition(), {540, 1200, 0}));
    // The canvas centre is at (540, 1200) in the world, and the pin is as far again from it.
    EXPECT_TRUE(UiTest::Near(pin->transform()->Position(), {1080, 2400, 0}));
}

TEST_F(RectTransformTest, ReparentedObjectIsPlacedByItsNewParent) {
    auto* a = Parent();
    auto* b = UI::CreateObject("Other");
    b->SetSizeDelta({1000, 1000});
    auto* child = UI::CreateObject("Child", a);
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({0, 0});
    child->gameObject()->SetParent(b->gameObject(), false);
    auto corners = child->WorldCorners();
    // The new parent's lower left is (-500, -500), and half of the child's 100 x 100 size lies
    // beyond it. Under the old parent the corner was at (-250, -150).
    EXPECT_TRUE(UiTest::Near(corners[0], {-550, -550, 0}));
}

TEST_F(RectTransformTest, CreateObjectParentsWithoutKeepingWorldPlacement) {
    auto* parent = Parent();
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* child = UI::CreateObject("Child", parent->transform());
    EXPECT_EQ(child->gameObject()->Parent(), parent->gameObject());
    EXPECT_EQ(child->gameObject()->Name(), "Child");
    // Keeping the world size under a parent scaled by 2 would have given a local scale of 0.5.
    EXPECT_TRUE(UiTest::Near(child->transform()->LocalScale(), {1, 1, 1}));
    EXPECT_EQ(child->ParentRectTransform(), parent);
}

TEST_F(RectTransformTest, CreateObjectUnderADestroyedParentMakesARoot) {
    auto* doomed = GameObject::Create("Doomed");
    Object::DestroyImmediate(doomed);  // dead, its memory held until the end of the frame
    auto* child = UI::CreateObject("Child", doomed->transform());
    EXPECT_EQ(child->gameObject()->Parent(), nullptr);
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, "UI object Child created at the root: its parent is destroyed."));
    // The frame's end frees the destroyed parent; the child must outlive it, since it was never
    // attached.
    Runner().Step();
    EXPECT_TRUE(child->IsAlive());
}

}  // namespace
