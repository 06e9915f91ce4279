/*
 * Checks how an object is placed against the edges or centre of the camera's view, and how a
 * position is turned back into an offset. The static calculations are tested first on a fixed
 * camera, then the component that applies them when created or at its first frame. The expected
 * numbers all rest on the camera made in SetUp.
 */
#include "tavro/core/screen/Alignment.h"

#include <gtest/gtest.h>

#include "tavro/core/screen/ScreenLayoutFixture.h"

namespace {

using Tavro::Alignment;
using H = Tavro::Alignment::hAlignment;
using V = Tavro::Alignment::vAlignment;

// The camera sees x from -8 to 12 and y from -4 to 6, centred on (2, 1).
class AlignmentTest : public TavroTests::ScreenLayoutTest {
protected:
    void SetUp() override {
        // The base has to go first, since it enters the scene in which the camera is then created.
        ScreenLayoutTest::SetUp();
        // An aspect of 2 and a half height of 5 give a half width of 10, from which the bounds
        // above follow.
        SetScreen(2000, 1000);
        camera = MakeCamera("Main Camera", {2.0f, 1.0f, -10.0f}, 5.0f);
    }
    Engine::Camera* camera = nullptr;
    const Engine::Vector3 current{3.0f, 4.0f, 7.0f};
};

TEST_F(AlignmentTest, CalculatePositionPlacesEachAxisAndOffsetsRoundTrip) {
    struct Case {
        H h;
        float xOffset;
        float x;
        V v;
        float yOffset;
        float y;
    };
    // Plain offsets are in world units: left gives -8 + 0.5 = -7.5. Relative ones are fractions of
    // the half screen: -0.5 gives 2 - 0.5 * 10 = -3 across and 1 - 0.5 * 5 = -1.5 up.
    const Case cases[] = {
        {H::none, 0.7f, 3.0f, V::none, 0.7f, 4.0f},
        {H::left, 0.5f, -7.5f, V::top, -1.0f, 5.0f},
        {H::center, 0.5f, 2.5f, V::center, 1.0f, 2.0f},
        {H::right, -0.5f, 11.5f, V::bottom, 1.0f, -3.0f},
        {H::centerRelative, 1.0f, 12.0f, V::centerRelative, 1.0f, 6.0f},
        {H::centerRelative, 0.0f, 2.0f, V::centerRelative, 0.0f, 1.0f},
        {H::centerRelative, -0.5f, -3.0f, V::centerRelative, -0.5f, -1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        Engine::Vector3 p = Alignment::CalculatePosition(current, camera, c.h, c.v, c.xOffset, c.yOffset);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_FLOAT_EQ(p.z, current.z);
        Engine::Vector2 offset = Alignment::CalculateOffsetForPosition(p, camera, c.h, c.v);
        // With no alignment the position ignores the offset, so the offset cannot be recovered and
        // comes back as zero.
        EXPECT_FLOAT_EQ(offset.x, c.h == H::none ? 0.0f : c.xOffset);
        EXPECT_FLOAT_EQ(offset.y, c.v == V::none ? 0.0f : c.yOffset);
    }
}

TEST_F(AlignmentTest, ARelativeOffsetOnAnEmptyHalfScreenIsZero) {
    // Zero half height also makes the half width zero, so dividing by either would give no finite
    // offset.
    camera->SetOrthographicSize(0.0f);
    Engine::Vector2 offset =
        Alignment::CalculateOffsetForPosition({5.0f, 5.0f, 0.0f}, camera, H::centerRelative, V::centerRelative);
    EXPECT_EQ(offset, Engine::Vector2::Zero());
}

TEST_F(AlignmentTest, AppliesWhenCreatedOrBeforeTheFirstFrame) {
    auto configure = [](bool awake) {
        return [awake](Alignment& a) {
            a.awakeApply = awake;
            a.hAlign = H::right;
            a.xOffset = -0.5f;
            a.vAlign = V::top;
        };
    };
    auto* atCreation = Create<Alignment>("Now", configure(true));
    auto* atStart = Create<Alignment>("Later", configure(false));
    // x is 12 - 0.5 = 11.5, and y is the top edge with no offset set.
    EXPECT_EQ(atCreation->transform()->Position(), (Engine::Vector3{11.5f, 6.0f, 0.0f}));
    EXPECT_EQ(atStart->transform()->Position(), Engine::Vector3::Zero());
    Runner().RunFrames(1);
    EXPECT_EQ(atStart->transform()->Position(), (Engine::Vector3{11.5f, 6.0f, 0.0f}));
}

TEST_F(AlignmentTest, TheObsoleteRelativeFlagMakesBothAxesCenterRelative) {
    auto* a = Create<Alignment>("Badge", [](Alignment& x) {
        x.relative = true;
        x.hAlign = H::left;
        x.vAlign = V::none;
        x.xOffset = 0.5f;
        x.yOffset = -1.0f;
    });
    // The flag overrides both left and none: x is 2 + 0.5 * 10 = 7 and y is 1 - 1 * 5 = -4.
    EXPECT_EQ(a->transform()->Position(), (Engine::Vector3{7.0f, -4.0f, 0.0f}));
}

}  // namespace
