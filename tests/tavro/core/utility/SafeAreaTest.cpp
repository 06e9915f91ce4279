/*
 * Checks how screen layout follows the part of the display that notches and bars leave free. The
 * container turns the safe area in pixels into anchor fractions of its RectTransform, at creation
 * and again on later frames when the area changes or the screen had no size. The alignment part
 * works in world units instead, placing an object against the edges a camera sees. The tests set
 * the screen size and safe area first, because both components may read them as soon as they are
 * created.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "tavro/core/screen/ScreenLayoutFixture.h"
#include "tavro/core/utility/SafeAreaAlignment.h"
#include "tavro/core/utility/SafeAreaContainer.h"

namespace {

using Tavro::Utility::SafeAreaAlignment;
using Tavro::Utility::SafeAreaContainer;
using H = SafeAreaAlignment::hAlignment;
using V = SafeAreaAlignment::vAlignment;

class SafeAreaTest : public TavroTests::ScreenLayoutTest {
protected:
    // The callback runs before the component first applies the safe area, so the RectTransform and
    // the ignore flags have to be set inside it. Setting them on the returned pointer would be too
    // late for the first layout.
    static SafeAreaContainer* MakeContainer(bool ignoreX, bool ignoreY, const char* name = "Safe") {
        return Create<SafeAreaContainer>(name, [&](SafeAreaContainer& c) {
            c.gameObject()->AddComponent<Engine::RectTransform>();
            c.ignoreX = ignoreX;
            c.ignoreY = ignoreY;
        });
    }
    // The expected fractions are written with four decimals, for example 0.0333 for 80 / 2400, so
    // an exact comparison would fail.
    static void ExpectAnchors(const Engine::RectTransform* rt, Engine::Vector2 min, Engine::Vector2 max) {
        EXPECT_NEAR(rt->AnchorMin().x, min.x, 1e-4f);
        EXPECT_NEAR(rt->AnchorMin().y, min.y, 1e-4f);
        EXPECT_NEAR(rt->AnchorMax().x, max.x, 1e-4f);
        EXPECT_NEAR(rt->AnchorMax().y, max.y, 1e-4f);
    }
};

TEST_F(SafeAreaTest, ContainerAnchorsCoverTheSafeAreaOfNotchedScreens) {
    struct Case {
        const char* screen;
        int32_t width, height;
        Engine::Rect safeArea;
        bool ignoreX, ignoreY;
        Engine::Vector2 min, max;
    };
    // An anchor is the safe edge divided by the screen size. In portrait the lower y is 80 / 2400
    // = 0.0333 and the upper y is (80 + 2240) / 2400 = 0.9667. The home bar gives 42 / 1080 =
    // 0.0389 at the bottom, while the top is (42 + 1038) / 1080 = 1. An ignored axis spans 0 to 1
    // whatever the insets are.
    const Case cases[] = {
        {"portrait", 1080, 2400, {0, 80, 1080, 2240}, false, true, {0, 0}, {1, 1}},
        {"portrait", 1080, 2400, {0, 80, 1080, 2240}, false, false, {0, 0.0333f}, {1, 0.9667f}},
        {"landscape", 2400, 1080, {80, 0, 2240, 1080}, false, false, {0.0333f, 0}, {0.9667f, 1}},
        {"landscape", 2400, 1080, {80, 0, 2240, 1080}, true, false, {0, 0}, {1, 1}},
        {"landscape with a home bar", 2400, 1080, {80, 42, 2240, 1038}, true, false, {0, 0.0389f}, {1, 1}},
        {"landscape with a home bar", 2400, 1080, {80, 42, 2240, 1038}, false, true, {0.0333f, 0}, {0.9667f, 1}},
        {"landscape with a home bar", 2400, 1080, {80, 42, 2240, 1038}, true, true, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " ignoreX " + std::to_string(c.ignoreX) + " ignoreY " +
                     std::to_string(c.ignoreY));
        SetScreen(c.width, c.height);
        Engine::Platform::SetSafeArea(c.safeArea);
        auto* container = MakeContainer(c.ignoreX, c.ignoreY);
        ExpectAnchors(container->container, c.min, c.max);
        // The area is remembered as given in pixels, even when both axes are ignored and the
        // anchors do not depend on it.
        EXPECT_EQ(container->lastSafeArea, c.safeArea);
    }
}

TEST_F(SafeAreaTest, ContainerFollowsASafeAreaChangeOnTheNextFrame) {
    SetScreen(1080, 2400);
    Engine::Platform::SetSafeArea({0, 80, 1080, 2240});
    auto* container = MakeContainer(false, false);
    Engine::Platform::SetSafeArea({0, 0, 1080, 2400});
    // The new area has been set but no frame has run, so the anchors still show the old one.
    ExpectAnchors(container->container, {0, 0.0333f}, {1, 0.9667f});
    Runner().RunFrames(1);
    ExpectAnchors(container->container, {0, 0}, {1, 1});
}

TEST_F(SafeAreaTest, ContainerWithoutARectTransformLogsAndDoesNothing) {
    auto* container = Create<SafeAreaContainer>("Plain", [](SafeAreaContainer&) {});
    EXPECT_FALSE(container->container);
    // The error is written at creation. The same count after two more frames shows that a missing
    // RectTransform is not retried, unlike a screen without a size.
    ASSERT_EQ(Log().Count(Engine::LogLevel::Error), 1u);
    EXPECT_EQ(Log().Entries(Engine::LogLevel::Error)[0].message,
              "Cannot apply safe area - no RectTransform found on Plain");
    Runner().RunFrames(2);
    EXPECT_EQ(Log().Count(Engine::LogLevel::Error), 1u);
}

TEST_F(SafeAreaTest, ContainerRetriesEachFrameWhileTheScreenHasNoSize) {
    // Anchors are fractions of the screen size, so with a size of zero there is nothing to divide
    // by and the work has to wait for a later frame.
    SetScreen(0, 0);
    Engine::Platform::SetSafeArea({0, 80, 1080, 2240});
    auto* container = MakeContainer(false, false);
    Runner().RunFrames(2);
    ExpectAnchors(container->container, {0.5f, 0.5f}, {0.5f, 0.5f});  // untouched defaults
    SetScreen(1080, 2400);
    Runner().RunFrames(1);
    ExpectAnchors(container->container, {0, 0.0333f}, {1, 0.9667f});
}

TEST_F(SafeAreaTest, AQueuedRetryForADestroyedRectangleIsSkipped) {
    SetScreen(0, 0);
    Engine::Platform::SetSafeArea({0, 80, 1080, 2240});
    auto* doomed = MakeContainer(false, false, "Doomed");
    // The second container shows that skipping the retry of the destroyed one does not stop the
    // retries of others.
    auto* kept = MakeContainer(false, false, "Kept");
    Engine::Object::DestroyImmediate(doomed->gameObject());
    Runner().RunFrames(2);  // the destroyed object is freed, its retry still waits for a screen size
    SetScreen(1080, 2400);
    Runner().RunFrames(1);
    ExpectAnchors(kept->container, {0, 0.0333f}, {1, 0.9667f});
    EXPECT_EQ(Log().Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(Log().Count(Engine::LogLevel::Exception), 0u);
}

// Portrait 1080 x 2400 seen by a camera of half height 5 at the origin: the screen spans x -2.25..2.25 and
// y -5..5; the safe area (80 px insets at top and bottom) spans y -4.6667..4.6667.
TEST_F(SafeAreaTest, AlignmentPlacesAgainstTheSafeAreaOrTheWholeScreen) {
    SetScreen(1080, 2400);
    Engine::Platform::SetSafeArea({0, 80, 1080, 2240});
    auto* camera = MakeCamera("Main Camera");
    struct Case {
        bool relativeSafeArea;
        H h;
        V v;
        float x, y;
    };
    // Offsets are added with their sign as given and are not turned inwards at the right or
    // bottom: right gives 2.25 + 0.5 = 2.75, which lies outside the screen. With none the
    // coordinate is kept and the offset is not added, so x and y stay 3 and 4. The z of 7 passes
    // through in each case.
    const Case cases[] = {
        {true, H::left, V::top, -2.25f + 0.5f, 4.6667f - 0.25f},
        {true, H::center, V::center, 0.5f, -0.25f},
        {true, H::right, V::bottom, 2.25f + 0.5f, -4.6667f - 0.25f},
        {true, H::none, V::none, 3.0f, 4.0f},
        {false, H::left, V::top, -2.25f + 0.5f, 5.0f - 0.25f},
        {false, H::center, V::center, 0.5f, -0.25f},
        {false, H::right, V::bottom, 2.25f + 0.5f, -5.0f - 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.relativeSafeArea) + " " + std::to_string(static_cast<int>(c.h)));
        Engine::Vector3 p =
            SafeAreaAlignment::CalculatePosition({3, 4, 7}, camera, c.h, c.v, 0.5f, -0.25f, c.relativeSafeArea);
        EXPECT_NEAR(p.x, c.x, 1e-4f);
        EXPECT_NEAR(p.y, c.y, 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 7.0f);
        // Offsets are measured against the whole screen.
        Engine::Vector2 offset = SafeAreaAlignment::CalculateOffsetForPosition(p, camera, c.h, c.v);
        // Positions placed against the safe area do not give their offset back. Top there is
        // 4.6667 - 0.25 = 4.4167, which measured from the screen edge at 5 is -0.5833 instead of
        // -0.25.
        if (!c.relativeSafeArea && c.h != H::none) {
            EXPECT_NEAR(offset.x, 0.5f, 1e-4f);
            EXPECT_NEAR(offset.y, -0.25f, 1e-4f);
        }
    }
    EXPECT_NEAR(SafeAreaContainer::top(), 4.6667f, 1e-4f);
    EXPECT_NEAR(SafeAreaContainer::bottom(), -4.6667f, 1e-4f);
    EXPECT_NEAR(SafeAreaContainer::left(), -2.25f, 1e-4f);
    EXPECT_NEAR(SafeAreaContainer::right(), 2.25f, 1e-4f);
    EXPECT_EQ(SafeAreaContainer::CenterSafeAreaWorld(), (Engine::Vector3{0, 0, -10}));
}

TEST_F(SafeAreaTest, AlignmentComponentAppliesWhenCreatedOrBeforeTheFirstFrame) {
    SetScreen(1080, 2400);
    Engine::Platform::SetSafeArea({0, 80, 1080, 2240});
    MakeCamera("Main Camera");
    // The returned lambda captures awake by value because it is called after configure has
    // returned.
    auto configure = [](bool awake) {
        return [awake](SafeAreaAlignment& a) {
            a.awakeApply = awake;
            a.vAlign = V::top;
        };
    };
    auto* atCreation = Create<SafeAreaAlignment>("Now", configure(true));
    auto* atStart = Create<SafeAreaAlignment>("Later", configure(false));
    EXPECT_NEAR(atCreation->transform()->Position().y, 4.6667f, 1e-4f);
    // With awakeApply off the object keeps its initial height until a frame runs. The other one
    // has already moved, before a frame has run.
    EXPECT_EQ(atStart->transform()->Position().y, 0.0f);
    Runner().RunFrames(1);
    EXPECT_NEAR(atStart->transform()->Position().y, 4.6667f, 1e-4f);
}

}  // namespace
