#include <gtest/gtest.h>

#include "engine/render/gl/GLTestContext.h"

namespace Engine::Testing {
namespace {

class GLRenderBackendTest : public GLTest {};

// A camera clears only its viewport; the frame starts black.
TEST_F(GLRenderBackendTest, ViewsClearTheirViewportOnly) {
    backend_->BeginFrame(kSize, kSize);
    ViewSetup left;
    left.viewport = {0, 0, kSize / 2, kSize};
    left.clearColorValue = Color::Red();
    backend_->BeginView(left);
    backend_->EndView();
    ViewSetup topRight;
    topRight.viewport = {kSize / 2, kSize / 2, kSize / 2, kSize / 2};
    topRight.clearColorValue = Color(0.0f, 0.0f, 1.0f, 1.0f);
    backend_->BeginView(topRight);
    backend_->EndView();
    ViewSetup noClear;
    noClear.viewport = {0, 0, kSize, kSize};
    noClear.clearColor = false;
    backend_->BeginView(noClear);
    backend_->EndView();
    backend_->EndFrame();
    ReadBack();

    struct Case {
        int32_t x, y;
        Color32 expected;
    };
    const Case cases[] = {
        {10, 10, {255, 0, 0, 255}},
        {10, 250, {255, 0, 0, 255}},
        {200, 200, {0, 0, 255, 255}},
        {200, 50, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Pixel(c.x, c.y), c.expected)) << c.x << ", " << c.y;
}

}  // namespace
}  // namespace Engine::Testing
