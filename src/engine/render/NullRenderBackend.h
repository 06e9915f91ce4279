#pragma once
#include "engine/render/RenderBackend.h"

namespace Engine {

// The backend of headless runs: draws nothing.
// PENDING(NullBackend): records the calls of the last frame for tests.
class NullRenderBackend : public RenderBackend {
public:
    const char* Name() const override { return "null"; }
    void BeginFrame(int32_t, int32_t) override {}
    void BeginShadowPass(const Matrix4x4&, int32_t) override {}
    void DrawShadowCaster(const DrawCommand&) override {}
    void EndShadowPass() override {}
    void BeginView(const ViewSetup&) override {}
    void SetLighting(const LightingSetup&) override {}
    void DrawSky(const Color&, const Color&, const Color&) override {}
    void Draw(const DrawCommand&) override {}
    void DrawLines(std::span<const LineVertex>) override {}
    void EndView() override {}
    void BeginUI(int32_t, int32_t) override {}
    void DrawUI(const UIDrawCommand&) override {}
    void DrawImGui(ImDrawData*) override {}
    void EndFrame() override {}
    bool ReadScreen(std::vector<Color32>&, int32_t&, int32_t&) override { return false; }
};

}  // namespace Engine
