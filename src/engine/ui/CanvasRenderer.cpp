#include "engine/ui/CanvasRenderer.h"

#include "engine/render/RenderPipeline.h"

namespace Engine {

// PENDING(CanvasDrawing): the canvases' graphics, masks and texts.
void CanvasRenderer::DrawAll(RenderBackend&, RenderStats&) {}

}  // namespace Engine
