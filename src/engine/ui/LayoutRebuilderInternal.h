#pragma once

namespace Engine {

class Behaviour;

// What the layout components tell the per-frame pass (engine only).
namespace LayoutRebuilderInternal {

// An enabled layout controller whose inputs the pass watches; the pass drops it once destroyed.
void Track(Behaviour* controller);
void Untrack(Behaviour* controller);

}  // namespace LayoutRebuilderInternal
}  // namespace Engine
