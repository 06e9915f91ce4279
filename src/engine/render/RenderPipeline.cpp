#include "engine/render/RenderPipeline.h"

#include "engine/render/NullRenderBackend.h"

namespace Engine {
namespace {
struct PipelineState {
    std::unique_ptr<RenderBackend> backend = std::make_unique<NullRenderBackend>();
    RenderStats stats;
};
PipelineState& S() {
    static PipelineState s;
    return s;
}
}  // namespace

RenderBackend& RenderPipeline::Backend() { return *S().backend; }

void RenderPipeline::SetBackend(std::unique_ptr<RenderBackend> backend) {
    S().backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

const RenderStats& RenderPipeline::LastFrameStats() { return S().stats; }

// PENDING(Pipeline): culling and the backend calls.
void RenderPipeline::RenderCamera(Camera&) {}

// PENDING(Pipeline): the frame hook.
void RenderPipeline::EnsureHooked() {}

}  // namespace Engine
