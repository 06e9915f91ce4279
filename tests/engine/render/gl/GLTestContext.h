#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GLRenderBackend.h"

namespace Engine::Testing {

// A hidden 256x256 window with a GL 3.3 core context shared by every test of the program, and a fresh
// backend per test.
class GLTest : public ::testing::Test {
public:
    static constexpr int32_t kSize = 256;

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The screen after the frame: ReadScreen's pixels, bottom row first.
    void ReadBack();
    Color32 Pixel(int32_t x, int32_t y) const;

    std::unique_ptr<GLRenderBackend> backend_;
    std::vector<Color32> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// A camera at position turned by rotation, seeing fieldOfView degrees vertically over the whole test window.
ViewSetup CameraView(const Vector3& position = Vector3::Zero(), const Quaternion& rotation = Quaternion::Identity(),
                     float fieldOfView = 60.0f);
// Light view-projection of an orthographic camera of half size halfSize, looking along direction at centre.
Matrix4x4 OrthographicLight(const Vector3& centre, const Vector3& direction, float halfSize);

// A width x height quad centred on centre in the plane z = centre.z facing -Z (towards a camera at the origin),
// one vertex colour; reversed winds it facing +Z.
std::shared_ptr<Mesh> Quad(const Vector3& centre, float width, float height,
                           const Color32& color = {255, 255, 255, 255}, bool reversed = false);

// Each channel within tolerance of the expected one.
::testing::AssertionResult Near(const Color32& actual, const Color32& expected, int32_t tolerance = 3);

}  // namespace Engine::Testing
