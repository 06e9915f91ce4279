/*
 * Checks which screen points hit a graphic, and how masks, nested canvases and canvas groups
 * change the answer. SetUp() makes one canvas, Box() hangs images below it, and ExpectHits() sends
 * points through Graphic::Raycast(). The canvas has no scaler, so one unit is one pixel and the
 * expected areas can be worked out from offsets and sizes. The nested test also reads the values
 * kept for drawing: clip rectangle, stencil depth and culling. Hits and culling are read straight
 * after a change, without running a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

// An overlay canvas over the 1920 x 1080 screen: world space is screen pixels, the canvas centre is (960, 540).
class MaskTest : public UiTest::Fixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, before any object is created.
        Fixture::SetUp();
        canvas = UI::CreateObject("Canvas");
        canvas->gameObject()->AddComponent<Canvas>();
    }
    // An image of the size, its centre offset from its parent's centre.
    static Image* Box(const std::string& name, RectTransform* parent, Vector2 offset, Vector2 size) {
        // A new object has centred anchors and pivot, so the anchored position is the distance
        // between the two centres.
        RectTransform* rt = UI::CreateObject(name, parent);
        rt->SetAnchoredPosition(offset);
        rt->SetSizeDelta(size);
        return rt->gameObject()->AddComponent<Image>();
    }
    // A point in screen pixels and whether the graphic should be hit there.
    struct Probe {
        float x, y;
        bool hit;
    };
    // Every probe is checked even after one fails, and the message names the graphic and the
    // point.
    static void ExpectHits(Graphic* graphic, std::initializer_list<Probe> probes) {
        for (const auto& p : probes)
            EXPECT_EQ(graphic->Raycast({p.x, p.y}, nullptr), p.hit) << graphic->gameObject()->Name() << " at (" << p.x
                                                                    << ", " << p.y << ")";
    }
    RectTransform* canvas = nullptr;
};

TEST_F(MaskTest, GraphicIsHitInsideItsRectangleOnly) {
    Image* image = Box("Image", canvas, {100, 0}, {100, 50});  // x 1010 .. 1110, y 515 .. 565
    // The lower and left edges belong to the rectangle, the upper and right ones do not: (1010,
    // 515) hits, while x 1110 and y 565 miss.
    ExpectHits(image, {{1060, 540, true}, {1010, 515, true}, {1109.9f, 564.9f, true}, {1110, 540, false},
                       {1060, 565, false}, {1005, 540, false}, {960, 540, false}});
    image->SetRaycastTarget(false);
    ExpectHits(image, {{1060, 540, false}});
    // Each switch is turned back on before the next is tried, so every miss has a single cause.
    image->SetRaycastTarget(true);
    image->SetEnabled(false);
    ExpectHits(image, {{1060, 540, false}});
    image->SetEnabled(true);
    image->gameObject()->SetActive(false);
    ExpectHits(image, {{1060, 540, false}});
}

TEST_F(MaskTest, RotatedAndScaledRectanglesAreHitWhereTheyAre) {
    Image* image = Box("Image", canvas, {0, 0}, {100, 20});
    image->transform()->SetLocalEulerAngles({0, 0, 90});  // now 20 wide and 100 high
    // The turned image covers x 950 .. 970 and y 490 .. 590, so 580 is inside and 600 is above it.
    ExpectHits(image, {{960, 600, false}, {960, 580, true}, {975, 540, false}, {965, 540, true}});
    image->transform()->SetLocalEulerAngles({0, 0, 0});
    image->transform()->SetLocalScale({2, 2, 1});
    // Scaled by two it covers x 860 .. 1060 and y 520 .. 560; x 1060 lies on the right edge, which
    // is outside.
    ExpectHits(image, {{1060, 540, false}, {1050, 555, true}});
}

TEST_F(MaskTest, MaskAndRectMask2DCutRaysToTheirArea) {
    // A 100 x 100 view at the centre (x 910 .. 1010) and a child shifted half out of it (x 960 .. 1060).
    for (bool rectMask : {false, true}) {
        SCOPED_TRACE(rectMask ? "RectMask2D" : "Mask");
        Image* view = Box("View", canvas, {0, 0}, {100, 100});
        // The cast gives both branches of the conditional a common type, since the two mask
        // pointers are otherwise unrelated.
        Behaviour* mask = rectMask ? static_cast<Behaviour*>(view->gameObject()->AddComponent<RectMask2D>())
                                   : view->gameObject()->AddComponent<Mask>();
        Image* child = Box("Child", view->rectTransform(), {50, 0}, {100, 100});
        // Only x 960 .. 1010 is in both the child and the view. At 1030 the mask cuts the child
        // off; at 930 the view is there but the child is not.
        ExpectHits(child, {{1000, 540, true}, {965, 580, true}, {1030, 540, false}, {1055, 540, false},
                           {930, 540, false}});
        ExpectHits(view, {{930, 540, true}, {1030, 540, false}});
        mask->SetEnabled(false);
        ExpectHits(child, {{1030, 540, true}});
        mask->SetEnabled(true);
        view->SetEnabled(false);  // the area is the object's rectangle, drawn or not
        ExpectHits(child, {{1000, 540, true}, {1030, 540, false}});
        // Takes the child along, so the second mask type starts on an empty canvas.
        Object::DestroyImmediate(view->gameObject());
    }
}

TEST_F(MaskTest, RectMask2DPaddingShrinksItsArea) {
    Image* view = Box("View", canvas, {0, 0}, {100, 100});  // x 910 .. 1010, y 490 .. 590
    auto* mask = view->gameObject()->AddComponent<RectMask2D>();
    // The order is left, bottom, right, top: 910 + 10, 490 + 20, 1010 - 30 and 590 - 40.
    mask->SetPadding({10, 20, 30, 40});  // x 920 .. 980, y 510 .. 550
    // Larger than the view on every side, so a miss can only come from the mask.
    Image* child = Box("Child", view->rectTransform(), {0, 0}, {300, 300});
    ExpectHits(child, {{921, 511, true}, {979, 549, true}, {915, 540, false}, {985, 540, false}, {950, 505, false},
                       {950, 555, false}});
    // The same area measured from the canvas centre: 920 - 960 = -40 and 510 - 540 = -30, up to 20
    // and 10.
    EXPECT_TRUE(UiTest::Near(mask->CanvasRect(), Rect::MinMaxRect(-40, -30, 20, 10)));
}

TEST_F(MaskTest, NestedMasksIntersect) {
    // Outer Mask: x 910 .. 1010, y 490 .. 590. Inner RectMask2D shifted by (40, 40): x 950 .. 1050, y 530 .. 630.
    Image* outer = Box("Outer", canvas, {0, 0}, {100, 100});
    outer->gameObject()->AddComponent<Mask>();
    Image* inner = Box("Inner", outer->rectTransform(), {40, 40}, {100, 100});
    inner->gameObject()->AddComponent<RectMask2D>();
    // Its centre lands back on (960, 540) and it covers both masks, which leaves x 950 .. 1010 and
    // y 530 .. 590 to hit.
    Image* content = Box("Content", inner->rectTransform(), {-40, -40}, {400, 400});
    ExpectHits(content, {{980, 560, true}, {1005, 585, true}, {940, 560, false}, {1020, 560, false},
                         {980, 520, false}, {980, 600, false}});

    // For the renderer: the rect clip holds the RectMask2D, the stencil counts the Mask, and a graphic wholly
    // outside the intersection is culled.
    EXPECT_TRUE(UiTest::Near(*content->ClipRect(), Rect::MinMaxRect(-10, -10, 90, 90)));
    EXPECT_EQ(content->StencilDepth(), 1);
    EXPECT_FALSE(content->IsCulled());
    EXPECT_FALSE(outer->ClipRect().has_value());
    // A Mask counts for the graphic on its own object too.
    EXPECT_EQ(outer->StencilDepth(), 1);
    struct Case {
        std::string name;
        Vector2 offset;
        bool culled;
    };
    // Offsets start from the inner centre at (1000, 580). For example, {30, 30} gives x 1020 ..
    // 1040 and y 600 .. 620, inside the inner mask but past the outer one, which ends at 1010 and
    // 590.
    const Case cases[] = {{"inside both", {-30, -30}, false},
                          {"partly outside", {10, 10}, false},
                          {"inside the inner only", {30, 30}, true},
                          {"inside the outer only", {-70, -70}, true},
                          {"far away", {500, 0}, true}};
    for (const auto& c : cases) {
        Image* box = Box(c.name, inner->rectTransform(), c.offset, {20, 20});
        EXPECT_EQ(box->IsCulled(), c.culled) << c.name;
    }
    // Opting out drops both the clip rectangle and the stencil count.
    content->SetMaskable(false);
    EXPECT_FALSE(content->ClipRect().has_value());
    EXPECT_EQ(content->StencilDepth(), 0);
}

TEST_F(MaskTest, CanvasThatSortsOnItsOwnEndsTheMasks) {
    Image* view = Box("View", canvas, {0, 0}, {100, 100});
    view->gameObject()->AddComponent<Mask>();
    RectTransform* popup = UI::CreateObject("Popup", view->rectTransform());
    auto* nested = popup->gameObject()->AddComponent<Canvas>();
    Image* child = Box("Child", popup, {0, 0}, {400, 100});
    // The child spans x 760 .. 1160, so 1100 is on it but outside the view. A nested canvas alone
    // does not end the mask.
    ExpectHits(child, {{1100, 540, false}});
    nested->SetOverrideSorting(true);
    ExpectHits(child, {{1100, 540, true}});
    EXPECT_EQ(child->StencilDepth(), 0);
}

TEST_F(MaskTest, CanvasGroupsThatDoNotBlockLetRaysThrough) {
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* panel = UI::CreateObject("Panel", canvas);
    auto* inner = panel->gameObject()->AddComponent<CanvasGroup>();
    Image* image = Box("Image", panel, {0, 0}, {100, 100});
    ExpectHits(image, {{960, 540, true}});
    group->SetBlocksRaycasts(false);
    ExpectHits(image, {{960, 540, false}});
    // The inner group still blocks on its own account, so cutting it off from the outer one brings
    // the hit back.
    inner->SetIgnoreParentGroups(true);
    ExpectHits(image, {{960, 540, true}});
    inner->SetBlocksRaycasts(false);
    ExpectHits(image, {{960, 540, false}});
}

}  // namespace
