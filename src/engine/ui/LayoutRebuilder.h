#pragma once

namespace Engine {

class RectTransform;

// Rebuilds layouts: each marked root is laid out in the per-frame layout pass (after LateUpdate, before the
// canvases would draw), in four steps over its tree: horizontal sizes bottom up (CalculateLayoutInputHorizontal),
// horizontal placement top down (SetLayoutHorizontal: self controllers, then groups), then the same vertically.
// The pass also notices, by comparing each layout controller's inputs with the last pass's, a changed rectangle
// size (its own or its parent's) and children added, removed, reordered, activated or resized.
class LayoutRebuilder {
public:
    // Order of the pass among the PostLateUpdate frame hooks.
    static constexpr int kFrameHookOrder = -1000;

    // Marks the layout that rect belongs to: the topmost of its ancestors (unbroken by an object without a
    // RectTransform or without an active layout group) whose layout group places it, else rect itself when it
    // has an active layout controller; otherwise nothing. Marks made while a layout is rebuilt are ignored:
    // they are the layout's own result.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Lays out rect's tree now, with rect as the root.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Lays out every marked root now, parents before children.
    static void RebuildMarked();
    static bool IsRebuilding();
    // Installs the per-frame pass if it is not there (Application::ResetForTests removes it); layout
    // components call it when they wake, so callers rarely need to.
    static void EnsureLayoutPass();

private:
    static void Rebuild(RectTransform* root);
};

}  // namespace Engine
