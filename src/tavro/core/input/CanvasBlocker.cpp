/*
 * Turns a blocker's enabling, disabling and clicks into static events, so listeners need no
 * reference to a particular blocker.
 */
#include "tavro/core/input/CanvasBlocker.h"

namespace Tavro {

void CanvasBlocker::OnEnable() { canvasLocked.Raise(true); }

void CanvasBlocker::OnDisable() { canvasLocked.Raise(false); }

void CanvasBlocker::OnPointerClick(Engine::PointerEventData&) { clicked.Raise(); }

void CanvasBlocker::ResetForTests() {
    canvasLocked.Clear();
    clicked.Clear();
}

}  // namespace Tavro
