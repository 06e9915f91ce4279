#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/RenderBackend.h"

namespace Engine {

class Camera;

// What the last rendered frame drew.
struct RenderStats {
    int32_t drawCalls = 0;       // Draw, DrawShadowCaster, DrawUI and line batches
    int32_t shadowCasters = 0;
    int32_t visibleRenderers = 0;
    int32_t culledRenderers = 0;  // outside a camera's frustum or culling mask
    int32_t triangles = 0;
    int32_t uiBatches = 0;
    int32_t cameras = 0;
};

// Turns the scene into backend calls each frame, after LateUpdate: the shadow map, every enabled camera in
// depth order (culled by frustum and layer), the canvases, the debug GUI. Headless the null backend takes
// the calls.
class RenderPipeline {
public:
    // The backend in use; the null backend unless one was installed.
    static RenderBackend& Backend();
    // Null puts the null backend back.
    static void SetBackend(std::unique_ptr<RenderBackend> backend);
    static const RenderStats& LastFrameStats();
    // Draws one camera's pass now (the frame's cameras are drawn by the pipeline itself).
    static void RenderCamera(Camera& camera);
    // Installs the frame's render hook when the engine has none (first use, or after a reset). Cameras and
    // canvases call it when enabled.
    static void EnsureHooked();
};

}  // namespace Engine
