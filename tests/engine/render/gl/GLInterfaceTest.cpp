/*
 * Draws interface geometry through the render backend and compares the pixels read back. Rect
 * builds a quad and wraps it in a UIDrawCommand, BeginUI opens the frame and the interface pass,
 * the test issues DrawUI calls, and EndUI ends the frame and reads it back, so Pixel is checked
 * only after that. The ImGui test makes the frame calls itself, because it passes ImGui's draw
 * data instead of commands.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLTestContext.h"

namespace Engine::Testing {
namespace {

// A rectangle in screen pixels, one vertex colour, uvs over the whole texture.
struct Rect {
    std::vector<UIVertex> vertices;
    std::vector<int32_t> indices{0, 1, 2, 0, 2, 3};

    Rect(float x, float y, float w, float h, Color32 color = {255, 255, 255, 255}) {
        // The corners go around the rectangle from (x, y), and the indices split it along the
        // diagonal from vertex 0 to vertex 2.
        vertices = {{{x, y, 0.0f}, color, {0.0f, 0.0f}},
                    {{x, y + h, 0.0f}, color, {0.0f, 1.0f}},
                    {{x + w, y + h, 0.0f}, color, {1.0f, 1.0f}},
                    {{x + w, y, 0.0f}, color, {1.0f, 0.0f}}};
    }
    UIDrawCommand Command() const {
        UIDrawCommand c;
        c.vertices = vertices;
        c.indices = indices;
        return c;
    }
};

class GLInterfaceTest : public GLTest {
protected:
    void BeginUI() {
        backend_->BeginFrame(kSize, kSize);
        backend_->BeginUI(kSize, kSize);
    }
    void EndUI() {
        backend_->EndFrame();
        ReadBack();
    }
};

std::unique_ptr<Texture2D> Filled(TextureFormat format, Color32 color) {
    // One colour in all four texels and no mipmaps, so the sampled value does not depend on the
    // position or the filter.
    auto texture = std::make_unique<Texture2D>(2, 2, format, false);
    texture->SetPixels32(std::vector<Color32>(4, color));
    return texture;
}

// Interface colour = command colour x texture x vertex colour, blended over what is there.
TEST_F(GLInterfaceTest, ColourIsTextureTimesVertexColourTimesTint) {
    struct Case {
        std::string name;
        TextureFormat format;
        Color32 texel;
        Color32 vertex;
        Color tint;
        Color32 expected;
    };
    // Draws land on black, so alpha 128 leaves 255 x 128 / 255 = 128: grey for the Alpha8 texel,
    // whose rgb of 0 reads as white, and dark red for the half alpha vertex. The tint's 0.5 gives
    // 127.5, listed as 128.
    const Case cases[] = {
        {"rgba texture", TextureFormat::RGBA32, {128, 128, 128, 255}, {255, 0, 255, 255}, Color::White(),
         {128, 0, 128, 255}},
        {"tint", TextureFormat::RGBA32, {255, 255, 255, 255}, {255, 255, 255, 255}, {0.0f, 1.0f, 0.5f, 1.0f},
         {0, 255, 128, 255}},
        {"argb texture keeps its channels", TextureFormat::ARGB32, {255, 64, 0, 255}, {255, 255, 255, 255},
         Color::White(), {255, 64, 0, 255}},
        {"rgb texture is opaque", TextureFormat::RGB24, {0, 0, 255, 255}, {255, 255, 255, 255}, Color::White(),
         {0, 0, 255, 255}},
        {"alpha8 reads white with its alpha", TextureFormat::Alpha8, {0, 0, 0, 128}, {255, 255, 255, 255},
         Color::White(), {128, 128, 128, 255}},
        {"half alpha vertex blends", TextureFormat::RGBA32, {255, 255, 255, 255}, {255, 0, 0, 128}, Color::White(),
         {128, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        auto texture = Filled(c.format, c.texel);
        Rect rect(0, 0, kSize, kSize, c.vertex);
        UIDrawCommand command = rect.Command();
        command.texture = texture.get();
        command.color = c.tint;
        BeginUI();
        backend_->DrawUI(command);
        EndUI();
        EXPECT_TRUE(Near(Pixel(128, 128), c.expected)) << c.name;
    }
}

// Scissor clips to its rectangle; a stencil test draws only inside what a Write left, until an Erase.
TEST_F(GLInterfaceTest, ScissorAndStencilClip) {
    const Color32 red{255, 0, 0, 255};
    const Color32 black{0, 0, 0, 255};
    Rect full(0, 0, kSize, kSize, red);
    Rect mask(64, 64, 128, 128);
    Rect leftMask(64, 64, 64, 128);

    BeginUI();
    UIDrawCommand clipped = full.Command();
    clipped.scissor = true;
    clipped.scissorRect = {0, 0, kSize / 2, kSize};
    backend_->DrawUI(clipped);
    EndUI();
    EXPECT_TRUE(Near(Pixel(60, 128), red));
    EXPECT_TRUE(Near(Pixel(200, 128), black));

    BeginUI();
    UIDrawCommand write = mask.Command();
    write.stencil = StencilMode::Write;
    write.stencilRef = 1;
    // The mask should mark the stencil only. With colour writes on, its white quad would stay
    // visible at (96, 128), where black is expected after the erase.
    write.colorWrite = false;
    backend_->DrawUI(write);
    UIDrawCommand erase = leftMask.Command();
    erase.stencil = StencilMode::Erase;
    // The erase takes x 64 to 128 out of the mask's 64 to 192, so the red quad passes from 128 to
    // 192: drawn at 160, missing at 96.
    erase.stencilRef = 1;
    erase.colorWrite = false;
    backend_->DrawUI(erase);
    UIDrawCommand test = full.Command();
    test.stencil = StencilMode::Test;
    test.stencilRef = 1;
    backend_->DrawUI(test);
    EndUI();
    EXPECT_TRUE(Near(Pixel(160, 128), red));    // inside the mask
    EXPECT_TRUE(Near(Pixel(96, 128), black));   // erased
    EXPECT_TRUE(Near(Pixel(20, 20), black));    // outside the mask
    EXPECT_TRUE(Near(Pixel(220, 220), black));  // outside the mask

    // The next frame starts with a clear stencil.
    BeginUI();
    // The same test command without a write before it: a stencil value left over from the last
    // frame would let red through.
    backend_->DrawUI(test);
    EndUI();
    EXPECT_TRUE(Near(Pixel(160, 128), black));
}

// ImGui's draw data reaches the screen through the backend.
TEST_F(GLInterfaceTest, DrawsImGuiWindows) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither loads nor saves window settings, so earlier runs cannot
    // affect the layout.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(kSize, kSize);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    // Called to build the font atlas, which must exist before NewFrame; the returned pixels and
    // size are not used.
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg] = ImVec4(0.0f, 1.0f, 0.0f, 1.0f);
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(kSize, kSize));
    ImGui::Begin("panel");
    ImGui::Text("text");
    ImGui::End();
    ImGui::Render();

    backend_->BeginFrame(kSize, kSize);
    backend_->DrawImGui(ImGui::GetDrawData());
    backend_->EndFrame();
    ReadBack();
    backend_.reset();  // shuts its renderer down while the context lives
    ImGui::DestroyContext(context);

    // Rows count from the bottom, so y = 60 lies in the empty lower part of the panel, away from
    // its title and text.
    EXPECT_TRUE(Near(Pixel(128, 60), {0, 255, 0, 255}));
}

}  // namespace
}  // namespace Engine::Testing
