#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Canvas;

// The layout of a UI object, added next to the object's Transform (which stays its first component and keeps
// rotation, scale and local z). The RectTransform owns the local x and y: it writes them into the Transform
// from the anchors, pivot, anchored position and the parent's rectangle whenever its own layout changes,
// when the root canvas lays out its tree once per frame, and before WorldCorners(). Reparent UI objects with
// worldPositionStays false: the layout, not the old world position, places them.
//
// A root canvas in a screen-space mode drives its own RectTransform: anchors (0, 0), pivot (0.5, 0.5), size
// the screen in pixels divided by the canvas's scale factor, placed at the screen's centre and scaled by the
// scale factor, so that world space under it is screen pixels.
class RectTransform final : public Component {
public:
    enum class Edge : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& value);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& value);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(const Vector2& value);
    // The pivot's offset from the anchors' reference point.
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& value);
    // The size beyond the distance between the anchors.
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& value);
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& value);
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& value);

    // The rectangle in the object's own space (the pivot is the origin), from the parent's rectangle; a parent
    // without a RectTransform counts as a rectangle of size 0 at its origin.
    Engine::Rect Rect() const;
    // The local position the layout gives the Transform: the anchors' reference point in the parent's rectangle
    // plus the anchored position, with the Transform's own z. Setting it moves the anchored position; a root
    // canvas that drives its rectangle keeps its place and takes only z.
    Vector3 LocalPosition() const;
    void SetLocalPosition(const Vector3& value);
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> LocalCorners() const;
    std::array<Vector3, 4> WorldCorners();

    // Keeps the anchors and sets the size along the axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the axis to one edge of the parent, inset from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Writes the layout into the Transform, for this object and every UI object below it.
    void Refresh();
    // The RectTransform of the parent object, if any.
    RectTransform* ParentRectTransform() const;

private:
    friend class LayoutRebuilder;
    // While one lives, Refresh does nothing: the layout pass sets many fields, then refreshes its root once.
    class RefreshSuspension {
    public:
        RefreshSuspension();
        ~RefreshSuspension();
        RefreshSuspension(const RefreshSuspension&) = delete;
        RefreshSuspension& operator=(const RefreshSuspension&) = delete;
    };
    static int& SuspendedRefreshes();

    Engine::Rect ParentRect() const;
    Engine::Rect RectIn(const Engine::Rect& parentRect) const;
    // Where the anchored position counts from, in the parent's space.
    Vector2 ReferencePoint(const Engine::Rect& parentRect) const;
    Canvas* DrivingCanvas() const;
    void Apply(const Engine::Rect& parentRect);
    void RefreshTree(const Engine::Rect& parentRect);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.0f, 0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace Engine
