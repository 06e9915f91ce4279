/*
 * Pins down where the edges of Rect and Bounds belong. Rect is half-open: points on its minimum
 * edges are inside, points on its maximum edges are not, and rectangles that only touch do not
 * overlap. Bounds is closed: its faces count for both Contains and Intersects.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Bounds.h"

namespace {

using Engine::Bounds;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

TEST(Rect, ContainsIncludesMinimumEdgesOnly) {
    Rect r(1.0f, 2.0f, 4.0f, 2.0f);
    EXPECT_EQ(r.Max(), Vector2(5.0f, 4.0f));
    EXPECT_EQ(r.Center(), Vector2(3.0f, 3.0f));
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The rectangle spans x 1 to 5 and y 2 to 4, so (5, 3) and (3, 4) lie on maximum edges and are
    // outside.
    const Case cases[] = {
        {{1.0f, 2.0f}, true},  {{3.0f, 3.0f}, true},  {{5.0f, 3.0f}, false},
        {{3.0f, 4.0f}, false}, {{0.99f, 3.0f}, false}, {{4.99f, 3.99f}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    // A negative size makes the rectangle empty, even for a point between its corners.
    EXPECT_FALSE(Rect(0, 0, -2, -2).Contains(Vector2(-1, -1)));
}

TEST(Rect, OverlapsNeedsSharedInterior) {
    Rect r(0.0f, 0.0f, 2.0f, 2.0f);
    EXPECT_TRUE(r.Overlaps(Rect(1.0f, 1.0f, 2.0f, 2.0f)));
    EXPECT_TRUE(r.Overlaps(Rect(0.5f, 0.5f, 0.5f, 0.5f)));
    EXPECT_FALSE(r.Overlaps(Rect(2.0f, 0.0f, 1.0f, 1.0f)));  // touching edge
    EXPECT_FALSE(r.Overlaps(Rect(0.0f, 3.0f, 1.0f, 1.0f)));
    // Corners become a size: 4 - 1 = 3 wide and 6 - 2 = 4 high.
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
}

TEST(Bounds, ExtentsAreHalfTheSize) {
    // The second argument is the half size, so x runs from 1 - 1 = 0 to 1 + 1 = 2.
    Bounds b{Vector3(1, 2, 3), Vector3(1, 1, 2)};
    EXPECT_EQ(b.Min(), Vector3(0, 1, 1));
    EXPECT_EQ(b.Max(), Vector3(2, 3, 5));
    EXPECT_EQ(b.Size(), Vector3(2, 2, 4));
    EXPECT_TRUE(b.Contains(Vector3(2, 3, 5)));  // faces count
    EXPECT_FALSE(b.Contains(Vector3(2.01f, 2, 3)));

    b.Encapsulate(Vector3(-2, 2, 3));
    EXPECT_EQ(b.Min(), Vector3(-2, 1, 1));
    EXPECT_EQ(b.Max(), Vector3(2, 3, 5));
    b.Encapsulate(Bounds::FromMinMax(Vector3(0, 0, 0), Vector3(1, 10, 1)));
    EXPECT_EQ(b.Min(), Vector3(-2, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(2, 10, 5));

    Bounds unit = Bounds::FromMinMax(Vector3(0, 0, 0), Vector3(1, 1, 1));
    EXPECT_TRUE(unit.Intersects(Bounds::FromMinMax(Vector3(1, 1, 1), Vector3(2, 2, 2))));  // touching
    EXPECT_FALSE(unit.Intersects(Bounds::FromMinMax(Vector3(1.1f, 0, 0), Vector3(2, 1, 1))));
    // The thin box pierces the unit box along z, so neither holds a corner of the other.
    EXPECT_TRUE(unit.Intersects(Bounds::FromMinMax(Vector3(0.2f, 0.2f, -5), Vector3(0.4f, 0.4f, 5))));
}

}  // namespace
