/*
 * Checks that moving a rectangle's pivot to its centre leaves it where it was on screen, and that
 * a list of vectors multiplies component by component.
 */
#include "tavro/core/screen/RectTransformUtils.h"

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "tavro/core/screen/ScreenLayoutFixture.h"

namespace {

using Tavro::RectTransformUtils;

class RectTransformUtilsTest : public TavroTests::ScreenLayoutTest {};

TEST_F(RectTransformUtilsTest, CenterPivotKeepsTheRectangleInPlace) {
    struct Case {
        Engine::Vector2 pivot;
        Engine::Vector3 scale;
        Engine::Vector2 shift;
    };
    // The shift is (0.5 - pivot) * size * scale on each axis. The second row gives -0.5 * 200 * 2
    // = -200 and 0.5 * 100 * 0.5 = 25, so leaving out the scale would fail there. A pivot already
    // centred moves nothing.
    const Case cases[] = {
        {{0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {100.0f, -50.0f}},
        {{1.0f, 0.0f}, {2.0f, 0.5f, 1.0f}, {-200.0f, 25.0f}},
        {{0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        auto* parent = Engine::GameObject::Create("Panel");
        parent->AddComponent<Engine::RectTransform>();
        auto* go = Engine::GameObject::Create("Box");
        go->SetParent(parent, false);
        auto* rt = go->AddComponent<Engine::RectTransform>();
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta({200.0f, 100.0f});
        rt->SetAnchoredPosition({10.0f, 20.0f});
        go->transform()->SetLocalScale(c.scale);
        // The corners are taken before the call, because the anchored position has to change for
        // the rectangle itself to stay put.
        auto before = rt->WorldCorners();
        RectTransformUtils::CenterPivot(rt);
        EXPECT_EQ(rt->Pivot(), (Engine::Vector2{0.5f, 0.5f}));
        EXPECT_EQ(rt->AnchoredPosition(), (Engine::Vector2{10.0f, 20.0f} + c.shift));
        auto after = rt->WorldCorners();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << "corner " << i;
    }
}

TEST_F(RectTransformUtilsTest, MultiplyV2IsTheComponentWiseProductFromOne) {
    // An empty list gives the neutral element of the product, not zero.
    EXPECT_EQ(RectTransformUtils::MultiplyV2(), (Engine::Vector2{1.0f, 1.0f}));
    EXPECT_EQ(RectTransformUtils::MultiplyV2({{2.0f, 3.0f}}), (Engine::Vector2{2.0f, 3.0f}));
    // x is 2 * 0.5 * 4 = 4 and y is 3 * -1 * 2 = -6.
    EXPECT_EQ(RectTransformUtils::MultiplyV2({{2.0f, 3.0f}, {0.5f, -1.0f}, {4.0f, 2.0f}}),
              (Engine::Vector2{4.0f, -6.0f}));
}

}  // namespace
