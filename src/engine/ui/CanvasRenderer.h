#pragma once

namespace Engine {

class RenderBackend;
struct RenderStats;

// Draws every enabled canvas, in sort order, over what the cameras drew.
class CanvasRenderer {
public:
    static void DrawAll(RenderBackend& backend, RenderStats& stats);
};

}  // namespace Engine
