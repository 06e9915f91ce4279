#pragma once
#include <vector>

namespace Engine {

class Canvas;
class Graphic;

// The graphics each canvas draws, for the raycasters and the renderer. A graphic is listed while it is
// active and enabled, under its nearest canvas (looked up when asked, so reparenting needs no bookkeeping).
class GraphicRegistry {
public:
    // The graphics whose nearest canvas is canvas, in the order they were enabled.
    static std::vector<Graphic*> GetGraphicsForCanvas(const Canvas* canvas);

    static void RegisterGraphic(Graphic* graphic);
    static void UnregisterGraphic(const Graphic* graphic);
};

}  // namespace Engine
