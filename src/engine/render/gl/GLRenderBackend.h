#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace Engine {

// Draws through OpenGL 3.3 core or OpenGL ES 3.0. The caller makes the context current before creating
// the backend and keeps it current while the backend lives; the backend never makes windows.
class GLRenderBackend : public RenderBackend {
public:
    GLRenderBackend();
    ~GLRenderBackend() override;
    GLRenderBackend(const GLRenderBackend&) = delete;
    GLRenderBackend& operator=(const GLRenderBackend&) = delete;

    const char* Name() const override { return "gl"; }

    void BeginFrame(int32_t screenWidth, int32_t screenHeight) override;
    void BeginShadowPass(const Matrix4x4& lightViewProjection, int32_t resolution) override;
    void DrawShadowCaster(const DrawCommand& command) override;
    void EndShadowPass() override;
    void BeginView(const ViewSetup& view) override;
    void SetLighting(const LightingSetup& lighting) override;
    void DrawSky(const Color& zenith, const Color& horizon, const Color& ground) override;
    void Draw(const DrawCommand& command) override;
    void DrawLines(std::span<const LineVertex> lines) override;
    void EndView() override;
    void BeginUI(int32_t screenWidth, int32_t screenHeight) override;
    void DrawUI(const UIDrawCommand& command) override;
    void DrawImGui(ImDrawData* data) override;
    void EndFrame() override;

    bool ReadScreen(std::vector<Color32>& pixels, int32_t& width, int32_t& height) override;
    void Release(const Mesh* mesh) override;
    void Release(const Texture* texture) override;

    // Draw calls made since BeginFrame (scene, shadow, sky, lines, interface and ImGui).
    int32_t DrawCallsThisFrame() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Engine
