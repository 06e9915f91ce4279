#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace Engine {

// Marks a canvas whose graphics take pointer rays; the event system will ask it for hits.
class GraphicRaycaster : public Behaviour {
public:
    enum class BlockingObjects : int32_t { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

    bool IgnoreReversedGraphics() const { return ignoreReversedGraphics_; }
    void SetIgnoreReversedGraphics(bool value) { ignoreReversedGraphics_ = value; }
    // Which scene objects in front of the canvas stop its rays.
    BlockingObjects GetBlockingObjects() const { return blockingObjects_; }
    void SetBlockingObjects(BlockingObjects value) { blockingObjects_ = value; }

private:
    bool ignoreReversedGraphics_ = true;
    BlockingObjects blockingObjects_ = BlockingObjects::None;
};

}  // namespace Engine
