#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLTestContext.h"

namespace Engine::Testing {
namespace {

class GLRenderBackendTest : public GLTest {
protected:
    void DrawUnlit(const Mesh& mesh, const Material& material, const Matrix4x4& model = Matrix4x4::Identity()) {
        DrawCommand command;
        command.mesh = &mesh;
        command.material = &material;
        command.model = model;
        backend_->Draw(command);
    }
    void OneView(const std::function<void()>& draw) {
        backend_->BeginFrame(kSize, kSize);
        backend_->BeginView(CameraView());
        backend_->SetLighting({});
        draw();
        backend_->EndView();
        backend_->EndFrame();
        ReadBack();
    }
};

// A camera clears only its viewport; the frame starts black. Rows come bottom first.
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

// Clockwise seen from the camera is the front; the other side is culled, also under a mirroring model matrix.
TEST_F(GLRenderBackendTest, FrontFacesShowAndBackFacesAreCulled) {
    auto material = Material::Create(Shader::kUnlit);
    auto front = Quad({-1.0f, 0.0f, 5.0f}, 1.5f, 1.5f, {255, 0, 0, 255});
    auto back = Quad({1.0f, 0.0f, 5.0f}, 1.5f, 1.5f, {0, 255, 0, 255}, true);
    auto mirroredFront = Quad({1.0f, 2.0f, 5.0f}, 1.5f, 1.5f, {0, 0, 255, 255});
    auto mirroredBack = Quad({1.0f, -2.0f, 5.0f}, 1.5f, 1.5f, {255, 255, 0, 255}, true);
    const Matrix4x4 mirror = Matrix4x4::Scale({-1.0f, 1.0f, 1.0f});
    OneView([&] {
        DrawUnlit(*front, *material);
        DrawUnlit(*back, *material);
        DrawUnlit(*mirroredFront, *material, mirror);
        DrawUnlit(*mirroredBack, *material, mirror);
    });
    // One unit at z = 5 is a fifth of the half-width scaled by cot(30 degrees): 44 pixels.
    EXPECT_TRUE(Near(Pixel(128 - 44, 128), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(128 + 44, 128), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(128 - 44, 128 + 89), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Pixel(128 - 44, 128 - 89), {0, 0, 0, 255}));
}

// What a camera draws into a render texture, a material samples.
TEST_F(GLRenderBackendTest, RenderTextureIsDrawnThenSampled) {
    RenderTexture target(64, 64);
    auto red = Quad({0.0f, 0.0f, 5.0f}, 2.0f, 2.0f, {255, 0, 0, 255});
    auto unlit = Material::Create(Shader::kUnlit);
    auto screen = Quad({0.0f, 0.0f, 2.0f}, 4.0f, 4.0f);
    auto sampling = Material::Create(Shader::kUnlit);
    sampling->SetMainTexture(&target);

    backend_->BeginFrame(kSize, kSize);
    ViewSetup into = CameraView();
    into.target = &target;
    into.viewport = {0, 0, 64, 64};
    into.clearColorValue = Color::Green();
    backend_->BeginView(into);
    backend_->SetLighting({});
    DrawUnlit(*red, *unlit);
    backend_->EndView();
    backend_->BeginView(CameraView());
    backend_->SetLighting({});
    DrawUnlit(*screen, *sampling);
    backend_->EndView();
    backend_->EndFrame();
    ReadBack();

    EXPECT_TRUE(Near(Pixel(128, 128), {255, 0, 0, 255}));  // the red quad in the middle of the target
    EXPECT_TRUE(Near(Pixel(30, 30), {0, 255, 0, 255}));    // the target's clear colour around it
}

// Edits to a mesh or a texture after they were drawn show in the next frame.
TEST_F(GLRenderBackendTest, EditedMeshesAndTexturesAreUploadedAgain) {
    auto mesh = Quad({0.0f, 0.0f, 5.0f}, 2.0f, 2.0f, {255, 0, 0, 255});
    Texture2D texture(2, 2, TextureFormat::RGBA32, false);
    texture.SetPixels32(std::vector<Color32>(4, Color32{255, 255, 255, 255}));
    auto material = Material::Create(Shader::kUnlit);
    material->SetMainTexture(&texture);

    OneView([&] { DrawUnlit(*mesh, *material); });
    EXPECT_TRUE(Near(Pixel(128, 128), {255, 0, 0, 255}));

    mesh->SetColors(std::vector<Color32>(4, Color32{255, 255, 0, 255}));
    OneView([&] { DrawUnlit(*mesh, *material); });
    EXPECT_TRUE(Near(Pixel(128, 128), {255, 255, 0, 255}));

    texture.SetPixels32(std::vector<Color32>(4, Color32{0, 255, 255, 255}));
    OneView([&] { DrawUnlit(*mesh, *material); });
    EXPECT_TRUE(Near(Pixel(128, 128), {0, 255, 0, 255}));

    // A mesh rebuilt every frame keeps drawing its newest shape.
    mesh->SetVertices({{-1.0f, -1.0f, 5.0f}, {-1.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 5.0f}, {0.0f, -1.0f, 5.0f}});
    mesh->SetColors(std::vector<Color32>(4, Color32{255, 255, 255, 255}));
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    OneView([&] { DrawUnlit(*mesh, *material); });
    EXPECT_TRUE(Near(Pixel(100, 100), {0, 255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(160, 160), {0, 0, 0, 255}));
}

// A mesh with positions and triangles only draws in the material's colour; lines in their vertex colours.
TEST_F(GLRenderBackendTest, BareMeshesAndLinesDraw) {
    auto bare = std::make_shared<Mesh>("bare");
    bare->SetVertices({{-1.0f, -1.0f, 5.0f}, {-1.0f, 1.0f, 5.0f}, {1.0f, 1.0f, 5.0f}, {1.0f, -1.0f, 5.0f}});
    bare->SetTriangles({0, 1, 2, 0, 2, 3});
    auto material = Material::Create(Shader::kUnlit, Color::Red());
    const LineVertex line[] = {{{-5.0f, -2.0f, 5.0f}, {0, 255, 0, 255}}, {{5.0f, -2.0f, 5.0f}, {0, 255, 0, 255}}};
    OneView([&] {
        DrawUnlit(*bare, *material);
        backend_->DrawLines(line);
    });
    EXPECT_TRUE(Near(Pixel(128, 128), {255, 0, 0, 255}));
    // y -2 at z 5 lies 0.69 of the half-height below the centre.
    int32_t green = 0;
    for (int32_t y = 34; y <= 46; ++y) green = std::max<int32_t>(green, Pixel(128, y).g);
    EXPECT_EQ(green, 255);
}

}  // namespace
}  // namespace Engine::Testing
