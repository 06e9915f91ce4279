#pragma once

namespace Engine {

class RenderBackend;
struct RenderStats;

// Draws every enabled screen-space canvas, in sort order, over what the cameras drew: each canvas's graphics
// depth first (later siblings on top), in screen pixels, with the canvas groups' alpha in the vertex colours;
// Masks through the stencil, RectMask2Ds as scissor rectangles. Neighbours that share texture, colour, clip and
// stencil state go to the backend as one batch.
// PENDING(Camera): screen-space-camera canvases are drawn like overlays; world-space canvases are not drawn.
class CanvasRenderer {
public:
    static void DrawAll(RenderBackend& backend, RenderStats& stats);
};

}  // namespace Engine
