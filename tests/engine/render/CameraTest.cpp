/*
 * Checks the camera's conversions between world, viewport and screen space, its matrices and rays,
 * the choice of the main camera and the render events. Expected values are worked out by hand from
 * a 1920 x 1080 screen and the default lens: a vertical view angle of 60 degrees, near plane 0.3,
 * far plane 1000 and orthographic half-height 5. Tests that depend on frames drive them through
 * the fixture's Runner, while the others query the camera directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/math/MathTestUtil.h"
#include "support/EngineFixture.h"

using namespace Engine;
using MathTest::Near;

namespace {

class CameraTest : public TestSupport::EngineTest {
protected:
    // The object gets its tag before the camera is added, so the camera carries it from the start.
    Camera* MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
        auto* go = GameObject::Create(name);
        go->SetTag(tag);
        return go->AddComponent<Camera>();
    }
};

// Half the view's height at depth 1, for a vertical angle of 60 degrees.
const float kTan30 = std::tan(30.0f * Mathf::Deg2Rad);
const float kAspect = 1920.0f / 1080.0f;

struct CameraSetup {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    Rect rect;
};

const std::vector<CameraSetup> kSetups = {
    {"perspective at the origin", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
    {"perspective moved and turned", false, {1, 2, 3}, {20, 90, 10}, {0, 0, 1, 1}},
    {"perspective on the right half", false, {-4, 0, 7}, {0, -45, 0}, {0.5f, 0, 0.5f, 1}},
    {"orthographic at the origin", true, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
    {"orthographic moved and turned", true, {5, -1, 2}, {30, 180, 0}, {0.1f, 0.2f, 0.5f, 0.6f}},
};

// Sets every property a setup lists, so one camera can go through the setups in turn without
// keeping anything from the one before.
void Apply(Camera* cam, const CameraSetup& s) {
    cam->SetOrthographic(s.orthographic);
    cam->transform()->SetPosition(s.position);
    cam->transform()->SetEulerAngles(s.euler);
    cam->SetRect(s.rect);
}

TEST_F(CameraTest, ConversionsRoundTrip) {
    Camera* cam = MakeCamera("cam");
    // The third number is the depth in front of the camera, not a viewport fraction; 0.3 lies
    // right on the near plane.
    const std::vector<Vector3> viewportPoints = {{0.5f, 0.5f, 10}, {0, 0, 0.3f}, {1, 1, 100}, {0.25f, 0.9f, 3}};
    for (const auto& s : kSetups) {
        SCOPED_TRACE(s.name);
        Apply(cam, s);
        for (const auto& v : viewportPoints) {
            Vector3 world = cam->ViewportToWorldPoint(v);
            EXPECT_TRUE(Near(cam->WorldToViewportPoint(world), v, 1e-4f));
            Vector3 screen = cam->ViewportToScreenPoint(v);
            EXPECT_TRUE(Near(cam->ScreenToViewportPoint(screen), v, 1e-4f));
            EXPECT_TRUE(Near(cam->ScreenToWorldPoint(screen), world, 1e-3f));
            // Screen values run into the thousands, where floats are coarser, hence the wider
            // tolerance in pixels.
            EXPECT_TRUE(Near(cam->WorldToScreenPoint(world), screen, 1e-2f));
            // The ray through a point passes through its world point at every depth.
            Ray ray = cam->ViewportPointToRay(v);
            Vector3 toPoint = world - ray.origin;
            // For a direction of length 1, the length of this cross product is the point's
            // distance from the ray's line, so 0 means the point is on it.
            EXPECT_NEAR(Vector3::Cross(ray.direction, toPoint).Magnitude(), 0.0f, 1e-3f);
            // The ray starts on the near plane, at the same viewport position as the point asked
            // for.
            EXPECT_TRUE(Near(cam->WorldToViewportPoint(ray.origin), {v.x, v.y, cam->NearClipPlane()}, 1e-4f));
        }
    }
}

TEST_F(CameraTest, KnownPoints) {
    Camera* cam = MakeCamera("cam");
    struct Case {
        const char* name;
        int setup;
        Vector3 world;
        Vector3 screen;
    };
    // At depth 10 the view reaches 10 x 0.577 = 5.77 up and 5.77 x 1.778 = 10.26 to the side,
    // which must land on the screen's edges.
    float top = 10 * kTan30;
    float side = top * kAspect;
    // The orthographic cases use different depths on purpose: half-height 5 and half-width 5 x
    // 1.778 = 8.89 hold at depth 2 as well as at 7, with no perspective shrinking.
    const Case cases[] = {
        {"centre", 0, {0, 0, 10}, {960, 540, 10}},
        {"top edge", 0, {0, top, 10}, {960, 1080, 10}},
        {"right edge", 0, {side, 0, 10}, {1920, 540, 10}},
        {"bottom-left corner", 0, {-side, -top, 10}, {0, 0, 10}},
        // Turned 90 degrees about Y the camera looks along +X, its right is -Z.
        {"turned: ahead", 1, {11, 2, 3}, {960, 540, 10}},
        {"turned: to the right", 1, {11, 2, 3 - side}, {1920, 540, 10}},
        {"ortho centre", 3, {0, 0, 7}, {960, 540, 7}},
        {"ortho top-right", 3, {5 * kAspect, 5, 7}, {1920, 1080, 7}},
        {"ortho bottom-left", 3, {-5 * kAspect, -5, 2}, {0, 0, 2}},
    };
    const CameraSetup setups[] = {
        {"", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
        {"", false, {1, 2, 3}, {0, 90, 0}, {0, 0, 1, 1}},
        {"", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
        {"", true, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Apply(cam, setups[c.setup]);
        EXPECT_TRUE(Near(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f));
        EXPECT_TRUE(Near(cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f));
    }
}

TEST_F(CameraTest, ViewportRectAndAspect) {
    Camera* cam = MakeCamera("cam");
    EXPECT_FLOAT_EQ(cam->Aspect(), kAspect);
    EXPECT_EQ(cam->PixelWidth(), 1920);
    EXPECT_EQ(cam->PixelHeight(), 1080);

    cam->SetRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(cam->PixelWidth(), 960);
    EXPECT_FLOAT_EQ(cam->Aspect(), 960.0f / 1080.0f);
    // The middle of the right half: 960 pixels to its left edge plus half of its 960, so 1440.
    EXPECT_TRUE(Near(cam->ViewportToScreenPoint({0.5f, 0.5f, 1}), {1440, 540, 1}));

    // The rect runs from -0.5 to 0.5 across and from 0.5 to 1.5 up. What is left on the screen is
    // 0 to 0.5 and 0.5 to 1, so 960 x 540 pixels starting at y = 540.
    cam->SetRect({-0.5f, 0.5f, 1, 1});  // clipped to the screen
    EXPECT_FLOAT_EQ(cam->PixelRect().x, 0);
    EXPECT_FLOAT_EQ(cam->PixelRect().width, 960);
    EXPECT_FLOAT_EQ(cam->PixelRect().y, 540);
    EXPECT_FLOAT_EQ(cam->PixelRect().height, 540);

    cam->SetRect({0, 0, 1, 1});
    // A ratio set by hand outlasts a change of the screen size, until ResetAspect gives it up.
    cam->SetAspect(1.0f);
    Platform::SetScreenSize(1080, 2400);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->Aspect(), 1080.0f / 2400.0f);  // follows the screen again
    // A screen without size would make the ratio 0 / 0; the camera answers 1 instead.
    Platform::SetScreenSize(0, 0);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.0f);
}

TEST_F(CameraTest, Matrices) {
    Camera* cam = MakeCamera("cam");
    Matrix4x4 p = cam->ProjectionMatrix();
    EXPECT_NEAR(p(0, 0), 1.0f / kTan30 / kAspect, 1e-5f);
    EXPECT_NEAR(p(1, 1), 1.0f / kTan30, 1e-5f);
    // Near 0.3 and far 1000 give -(far + near) / (far - near) here and -2 x far x near / (far -
    // near) = -600 / 999.7 in the next element.
    EXPECT_NEAR(p(2, 2), -1000.3f / 999.7f, 1e-5f);
    EXPECT_NEAR(p(2, 3), -600.0f / 999.7f, 1e-5f);
    // This -1 puts the negated camera-space z into w, so the later division by w shrinks distant
    // things. The orthographic matrix keeps w at 1 instead.
    EXPECT_FLOAT_EQ(p(3, 2), -1.0f);
    EXPECT_FLOAT_EQ(p(3, 3), 0.0f);

    cam->SetOrthographic(true);
    // The size is half the visible height, so the vertical scale is 1 / 4 = 0.25.
    cam->SetOrthographicSize(4);
    p = cam->ProjectionMatrix();
    EXPECT_NEAR(p(0, 0), 1.0f / (4 * kAspect), 1e-6f);
    EXPECT_NEAR(p(1, 1), 0.25f, 1e-6f);
    EXPECT_NEAR(p(2, 2), -2.0f / 999.7f, 1e-6f);
    EXPECT_NEAR(p(2, 3), -1000.3f / 999.7f, 1e-5f);
    EXPECT_FLOAT_EQ(p(3, 3), 1.0f);

    // Camera space looks down -Z; the transform's scale does not enter it.
    cam->transform()->SetPosition({1, 2, 3});
    cam->transform()->SetLocalScale({2, 2, 2});
    // The point is 10 ahead along +Z and becomes z = -10; if the scale of 2 counted, it would be
    // -5.
    EXPECT_TRUE(Near(cam->WorldToCameraMatrix().MultiplyPoint3x4({1, 2, 13}), {0, 0, -10}));
    EXPECT_TRUE(Near(cam->WorldToCameraMatrix().MultiplyPoint3x4({2, 3, 3}), {1, 1, 0}));
}

TEST_F(CameraTest, RaysFromTheScreen) {
    Camera* cam = MakeCamera("cam");
    Ray centre = cam->ScreenPointToRay({960, 540, 0});
    EXPECT_TRUE(Near(centre.origin, {0, 0, 0.3f}));
    EXPECT_TRUE(Near(centre.direction, {0, 0, 1}));
    // Distances along the ray count from its origin on the near plane: 0.3 + 2 = 2.3.
    EXPECT_TRUE(Near(centre.GetPoint(2), {0, 0, 2.3f}));
    Ray corner = cam->ScreenPointToRay({0, 0, 0});
    // At depth 1 the bottom-left corner lies kTan30 x kAspect to the left and kTan30 down;
    // normalising that offset gives the direction.
    EXPECT_TRUE(Near(corner.direction, Vector3(-kTan30 * kAspect, -kTan30, 1).Normalized()));

    cam->SetOrthographic(true);
    Ray ortho = cam->ScreenPointToRay({0, 1080, 0});
    // Orthographic rays are parallel: the pixel moves the origin, here to the top-left corner, and
    // leaves the direction alone.
    EXPECT_TRUE(Near(ortho.origin, {-5 * kAspect, 5, 0.3f}, 1e-4f));
    EXPECT_TRUE(Near(ortho.direction, {0, 0, 1}));
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* plain = MakeCamera("plain");
    EXPECT_EQ(Camera::Main(), nullptr);

    Camera* first = MakeCamera("first", "MainCamera");
    Camera* second = MakeCamera("second", "MainCamera");
    EXPECT_EQ(Camera::Main(), first);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{plain, first, second}));

    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    // Disabled cameras drop out of the count as well as out of the search for the main one.
    EXPECT_EQ(Camera::AllCamerasCount(), 2);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // "second" is still inactive at this point, so "first" can win only by being listed again.
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first);

    first->gameObject()->SetTag("Untagged");  // the tag is read when asked
    EXPECT_EQ(Camera::Main(), nullptr);
    plain->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), plain);

    Object::DestroyImmediate(plain->gameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    // "second" never became active again, so destroying "plain" leaves one camera.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{first}));
}

// The events pointer has to be set before the first frame, as LateUpdate uses it unchecked.
struct LateRecorder : Behaviour {
    std::vector<std::string>* events = nullptr;
    void LateUpdate() override { events->push_back("LateUpdate"); }
};

TEST_F(CameraTest, RenderEventsOncePerCameraPerFrameInDepthOrder) {
    std::vector<std::string> events;
    // The listeners hold the local vector by reference, so they must not be called once the test
    // body has ended.
    Camera::onPreRender() += [&](Camera* c) { events.push_back("pre " + c->Name()); };
    Camera::onPostRender() += [&](Camera* c) { events.push_back("post " + c->Name()); };
    // Created before "back" but with the higher depth, so creation order would give the wrong
    // sequence.
    MakeCamera("front")->SetDepth(5);
    MakeCamera("back")->SetDepth(-1);
    MakeCamera("off")->SetEnabled(false);
    GameObject::Create("late")->AddComponent<LateRecorder>()->events = &events;

    Runner().RunFrames(1);
    // Rendering starts after LateUpdate, and each camera finishes its pre and post pair before the
    // next one begins.
    EXPECT_EQ(events, (std::vector<std::string>{"LateUpdate", "pre back", "post back", "pre front", "post front"}));
}

TEST_F(CameraTest, AFailingRenderListenerIsLoggedAndTheOtherCamerasStillRender) {
    std::vector<std::string> events;
    Camera::onPreRender() += [&](Camera* c) {
        // Throws before anything is recorded, so "pre a" never appears. Camera "b" goes through
        // the same listener afterwards and must not be affected.
        if (c->Name() == "a") throw std::runtime_error("boom");
        events.push_back("pre " + c->Name());
    };
    MakeCamera("a");
    MakeCamera("b");
    Runner().RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"pre b"}));
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "boom"));
}

}  // namespace
