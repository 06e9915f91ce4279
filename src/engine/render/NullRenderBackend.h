#pragma once
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace Engine {

// One call the null backend took. Pointers are kept as they came; names are made on read.
struct NullRenderRecord {
    enum class Kind : int32_t {
        BeginFrame, BeginShadowPass, ShadowCaster, EndShadowPass, BeginView, SetLighting, DrawSky, Draw, DrawLines,
        EndView, BeginUI, DrawUI, DrawImGui, EndFrame
    };
    Kind kind = Kind::BeginFrame;
    const Mesh* mesh = nullptr;  // Draw, ShadowCaster
    int32_t submesh = 0;
    const Material* material = nullptr;
    Vector3 position;  // the model matrix's translation
    bool receiveShadows = false;
    uint32_t lightMask = 0;
    const RenderTexture* target = nullptr;  // BeginView
    PixelRect viewport;                     // BeginView; BeginFrame and BeginUI: the screen's size
    bool clearColor = false;
    bool clearDepth = false;
    int32_t lightCount = 0;  // SetLighting: point and spot lights
    bool hasSun = false;
    bool shadows = false;
    int32_t resolution = 0;  // BeginShadowPass
    const Texture* texture = nullptr;  // DrawUI
    bool scissor = false;
    PixelRect scissorRect;
    StencilMode stencil = StencilMode::None;
    int32_t stencilRef = 0;
    int32_t lineCount = 0;   // DrawLines
    int32_t indexCount = 0;  // DrawUI

    // The mesh's name, or "" without one.
    std::string MeshName() const;
};

// The backend of headless runs: draws nothing and records the calls of the current frame (cleared at
// BeginFrame) for tests to look at.
class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend();

    const char* Name() const override { return "null"; }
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
    bool ReadScreen(std::vector<Color32>&, int32_t&, int32_t&) override { return false; }

    const std::vector<NullRenderRecord>& Records() const { return records_; }
    // The records of one kind, in call order.
    std::vector<NullRenderRecord> RecordsOf(NullRenderRecord::Kind kind) const;
    // Each SetLighting's setup, in call order.
    const std::vector<LightingSetup>& Lightings() const { return lightings_; }
    // The last shadow pass's matrix.
    const Matrix4x4& ShadowMatrix() const { return shadowMatrix_; }

private:
    NullRenderRecord& Add(NullRenderRecord::Kind kind);

    std::vector<NullRenderRecord> records_;
    std::vector<LightingSetup> lightings_;
    Matrix4x4 shadowMatrix_;
};

}  // namespace Engine
