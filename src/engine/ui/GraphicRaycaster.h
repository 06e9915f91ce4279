#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Graphic;

// Finds what a pointer's ray hits; the event system asks every enabled raycaster.
class BaseRaycaster : public Behaviour {
public:
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;

    // Enabled raycasters, in the order they were enabled.
    static std::vector<BaseRaycaster*> Raycasters();

    void OnEnable() override;
    void OnDisable() override;
};

// Hits the graphics of the canvas on its object (not those of nested canvases, which take their own raycaster).
class GraphicRaycaster : public BaseRaycaster {
public:
    enum class BlockingObjects : int32_t { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

    bool IgnoreReversedGraphics() const { return ignoreReversedGraphics_; }
    void SetIgnoreReversedGraphics(bool value) { ignoreReversedGraphics_ = value; }
    // Which scene objects in front of the canvas stop its rays.
    // PENDING(Camera): kept as data; overlay canvases are in front of everything.
    BlockingObjects GetBlockingObjects() const { return blockingObjects_; }
    void SetBlockingObjects(BlockingObjects value) { blockingObjects_ = value; }

    // Hits in draw order of the canvas's sorting tree; the event system sorts them.
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;

    // Whether an active raycast-target graphic takes the ray at the screen point: inside its rectangle and not
    // under a canvas group that lets rays through. The one place that decides a hit; masks plug in here.
    static bool GraphicTakesRay(Graphic& graphic, const Vector2& screenPoint);

private:
    bool ignoreReversedGraphics_ = true;
    BlockingObjects blockingObjects_ = BlockingObjects::None;
};

}  // namespace Engine
