/*
 * Checks the crosses and arrows drawn through Gizmos by recording the lines instead of showing
 * them. The fixture installs a line sink that stores the ends and colour of each line in the order
 * drawn. The tests rely on that order, so they index into the list and clear it between drawings.
 */
#include "quilo/shared/GizmosUtils.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/debug/Gizmos.h"

namespace {

using Engine::Color;
using Engine::Gizmos;
using Engine::Vector3;
using Quilo::GizmosUtils;

struct Line {
    Vector3 from, to;
    Color color;
};

class GizmosUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gizmos::SetLineSink([this](const Vector3& a, const Vector3& b, const Color& c) { lines.push_back({a, b, c}); });
    }
    // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { Gizmos::SetLineSink({}); }
    std::vector<Line> lines;
};

bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST_F(GizmosUtilsTest, CrossesDrawOneLinePerAxis) {
    const Vector3 p(1, 2, 3);
    // A size of 0 still draws all three lines, each with both ends at the centre.
    GizmosUtils::DrawCross(p, 0.0f);
    ASSERT_EQ(lines.size(), 3u);
    for (const Line& l : lines) {
        EXPECT_EQ(l.from, p);
        EXPECT_EQ(l.to, p);
    }
    lines.clear();
    GizmosUtils::DrawCross2D(p, 2.0f);
    ASSERT_EQ(lines.size(), 2u);
    // The size is the reach to each side of the centre: x runs from 1 + 2 = 3 to 1 - 2 = -1.
    EXPECT_EQ(lines[0].from, Vector3(3, 2, 3));
    EXPECT_EQ(lines[0].to, Vector3(-1, 2, 3));
    EXPECT_EQ(lines[1].from, Vector3(1, 4, 3));
    lines.clear();
    GizmosUtils::DrawCross(Vector3(), Engine::Quaternion::Euler(0, 90, 0), 1.0f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].from, Vector3(0, 0, -1));  // x turned onto -z
    EXPECT_EQ(lines[2].from, Vector3(1, 0, 0));   // z turned onto x
}

TEST_F(GizmosUtilsTest, DirectionArrowDrawsTwoCrossedArrowsAndRestoresTheColour) {
    const Color saved(0.2f, 0.3f, 0.4f, 1.0f);
    Gizmos::SetColor(saved);
    GizmosUtils::DrawDirectionArrow(Vector3(), Vector3(0, 0, 1), Vector3(0, 1, 0), 2.0f);
    ASSERT_EQ(lines.size(), 14u);
    const Color green(0, 1, 0, 1), red(1, 0, 0, 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Each arrow takes seven lines: four in its own colour, then three in the colour that was
        // set before the call.
        const Color& expected = i < 4 ? green : i < 7 ? saved : i < 11 ? red : saved;
        EXPECT_TRUE(Same(lines[i].color, expected)) << i;
    }
    // B is the point 1.5 along the direction, 0.5 short of the tip; u is 0.09 along up and U is
    // 0.3 along up.
    EXPECT_EQ(lines[0].from, Vector3(0, 0.09f, 0));     // shaft: origin + u
    EXPECT_EQ(lines[0].to, Vector3(0, 0.09f, 1.5f));    // to B + u
    EXPECT_EQ(lines[3].from, Vector3(0, 0, 2));         // tip
    EXPECT_EQ(lines[3].to, Vector3(0, 0.3f, 1.5f));     // B + U
    EXPECT_EQ(lines[10].to, Vector3(0.3f, 0, 1.5f));    // B + W, W = up x direction
    EXPECT_EQ(lines[13].to, Vector3(-0.3f, 0, 1.5f));   // B - W
    EXPECT_TRUE(Same(Gizmos::color(), saved));
    lines.clear();
    const Color blue(0, 0, 1, 1);
    GizmosUtils::DrawDirectionArrow(Vector3(), Vector3(1, 0, 0), Vector3(0, 1, 0), 1.0f, blue);
    // A colour passed in replaces both green and red, so both arrows start with it.
    EXPECT_TRUE(Same(lines[0].color, blue));
    EXPECT_TRUE(Same(lines[7].color, blue));
    EXPECT_TRUE(Same(lines[4].color, saved));
}

}  // namespace
