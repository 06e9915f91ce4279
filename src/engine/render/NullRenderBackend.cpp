/*
 * Turns each backend call into a record instead of drawing. BeginFrame empties the records and the
 * lighting copies, and every later call appends one record through Add, so the list reads in call
 * order. EndFrame clears nothing, which leaves a finished frame readable until the next
 * BeginFrame.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/render/Mesh.h"

namespace Engine {

using Kind = NullRenderRecord::Kind;

// Reads the mesh at the time of asking, so the mesh must still be alive then.
std::string NullRenderRecord::MeshName() const { return mesh ? mesh->Name() : std::string(); }

NullRenderBackend::NullRenderBackend() { records_.reserve(256); }

// The reference is good only until the next Add, since a growing vector moves its records. Callers
// fill it in at once. Fields a call doesn't set keep their defaults.
NullRenderRecord& NullRenderBackend::Add(Kind kind) {
    NullRenderRecord& r = records_.emplace_back();
    r.kind = kind;
    return r;
}

void NullRenderBackend::BeginFrame(int32_t screenWidth, int32_t screenHeight) {
    records_.clear();
    lightings_.clear();
    Add(Kind::BeginFrame).viewport = {0, 0, screenWidth, screenHeight};
}

void NullRenderBackend::BeginShadowPass(const Matrix4x4& lightViewProjection, int32_t resolution) {
    // Kept outside the records and not reset by BeginFrame, so a frame without a shadow pass still
    // shows the previous matrix.
    shadowMatrix_ = lightViewProjection;
    Add(Kind::BeginShadowPass).resolution = resolution;
}

void NullRenderBackend::DrawShadowCaster(const DrawCommand& c) {
    NullRenderRecord& r = Add(Kind::ShadowCaster);
    r.mesh = c.mesh;
    r.submesh = c.submesh;
    r.material = c.material;
    // Moving the origin through the model matrix leaves just its translation.
    r.position = c.model.MultiplyPoint3x4(Vector3::Zero());
}

void NullRenderBackend::EndShadowPass() { Add(Kind::EndShadowPass); }

void NullRenderBackend::BeginView(const ViewSetup& view) {
    NullRenderRecord& r = Add(Kind::BeginView);
    r.target = view.target;
    r.viewport = view.viewport;
    r.clearColor = view.clearColor;
    r.clearDepth = view.clearDepth;
    r.position = view.cameraPosition;
}

void NullRenderBackend::SetLighting(const LightingSetup& lighting) {
    NullRenderRecord& r = Add(Kind::SetLighting);
    r.lightCount = static_cast<int32_t>(lighting.lights.size());
    r.hasSun = lighting.hasSun;
    r.shadows = lighting.shadows;
    // The record holds only a summary, so the whole setup is copied for checks on single lights.
    lightings_.push_back(lighting);
}

void NullRenderBackend::DrawSky(const Color&, const Color&, const Color&) { Add(Kind::DrawSky); }

void NullRenderBackend::Draw(const DrawCommand& c) {
    NullRenderRecord& r = Add(Kind::Draw);
    r.mesh = c.mesh;
    r.submesh = c.submesh;
    r.material = c.material;
    r.position = c.model.MultiplyPoint3x4(Vector3::Zero());
    r.receiveShadows = c.receiveShadows;
    r.lightMask = c.lightMask;
}

void NullRenderBackend::DrawLines(std::span<const LineVertex> lines) {
    // Two vertices make a line: 6 vertices are recorded as 3 lines.
    Add(Kind::DrawLines).lineCount = static_cast<int32_t>(lines.size() / 2);
}

void NullRenderBackend::EndView() { Add(Kind::EndView); }

void NullRenderBackend::BeginUI(int32_t screenWidth, int32_t screenHeight) {
    Add(Kind::BeginUI).viewport = {0, 0, screenWidth, screenHeight};
}

void NullRenderBackend::DrawUI(const UIDrawCommand& c) {
    NullRenderRecord& r = Add(Kind::DrawUI);
    r.texture = c.texture;
    r.scissor = c.scissor;
    r.scissorRect = c.scissorRect;
    r.stencil = c.stencil;
    r.stencilRef = c.stencilRef;
    // Only the number of indices is kept, not the geometry itself.
    r.indexCount = static_cast<int32_t>(c.indices.size());
}

void NullRenderBackend::DrawImGui(ImDrawData*) { Add(Kind::DrawImGui); }
void NullRenderBackend::EndFrame() { Add(Kind::EndFrame); }

// Returns copies, so the result outlasts the next BeginFrame, though the mesh, material and
// texture pointers inside still belong to others.
std::vector<NullRenderRecord> NullRenderBackend::RecordsOf(Kind kind) const {
    std::vector<NullRenderRecord> out;
    for (const NullRenderRecord& r : records_)
        if (r.kind == kind) out.push_back(r);
    return out;
}

}  // namespace Engine
