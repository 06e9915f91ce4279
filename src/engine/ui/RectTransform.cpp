/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local position.
 * The setters change fields and call Refresh, which walks down the tree: Apply writes each
 * Transform and RectIn gives the rectangle handed to the children. Rect() and LocalPosition()
 * climb the parents on demand instead, so they are right even before a refresh. A canvas that
 * drives its rectangle ends that climb, because its size comes from the screen.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {
float& At(Vector2& v, RectTransform::Axis axis) { return axis == RectTransform::Axis::Horizontal ? v.x : v.y; }

Vector2 ScreenSize() {
    return {static_cast<float>(Platform::ScreenWidth()), static_cast<float>(Platform::ScreenHeight())};
}
}  // namespace

void RectTransform::SetAnchorMin(const Vector2& value) {
    anchorMin_ = value;
    Refresh();
}
void RectTransform::SetAnchorMax(const Vector2& value) {
    anchorMax_ = value;
    Refresh();
}
void RectTransform::SetPivot(const Vector2& value) {
    pivot_ = value;
    Refresh();
}
void RectTransform::SetAnchoredPosition(const Vector2& value) {
    anchoredPosition_ = value;
    Refresh();
}
void RectTransform::SetSizeDelta(const Vector2& value) {
    sizeDelta_ = value;
    Refresh();
}

// The pivot splits the size between both sides: position 10, size 100 and pivot 0.25 give a
// minimum of -15 and a maximum of 85.
Vector2 RectTransform::OffsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}
void RectTransform::SetOffsetMin(const Vector2& value) {
    Vector2 shift = value - OffsetMin();
    // The size loses the shift and the pivot moves by its (1 - pivot) share, so the maximum stays.
    // Moving the minimum from -15 to 5 in the example above gives size 80, position 25 and still
    // 85.
    sizeDelta_ -= shift;
    anchoredPosition_ += Vector2::Scale(shift, Vector2::One() - pivot_);
    Refresh();
}
void RectTransform::SetOffsetMax(const Vector2& value) {
    Vector2 shift = value - OffsetMax();
    // The mirror of SetOffsetMin: the minimum corner stays where it is.
    sizeDelta_ += shift;
    anchoredPosition_ += Vector2::Scale(shift, pivot_);
    Refresh();
}

Canvas* RectTransform::DrivingCanvas() const {
    if (!gameObject()) return nullptr;
    Canvas* canvas = GetComponent<Canvas>();
    return canvas && canvas->DrivesRect() ? canvas : nullptr;
}

RectTransform* RectTransform::ParentRectTransform() const {
    GameObject* parent = gameObject() ? gameObject()->Parent() : nullptr;
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Engine::Rect RectTransform::ParentRect() const {
    RectTransform* parent = ParentRectTransform();
    return parent ? parent->Rect() : Engine::Rect{};
}

Engine::Rect RectTransform::Rect() const {
    // RectIn ignores its argument for a driving canvas, so the parents need not be asked.
    if (DrivingCanvas()) return RectIn({});
    return RectIn(ParentRect());
}

Engine::Rect RectTransform::RectIn(const Engine::Rect& parentRect) const {
    if (Canvas* canvas = DrivingCanvas()) {
        Vector2 size = ScreenSize() / canvas->ScaleFactor();
        return {size * -0.5f, size};
    }
    // A parent 400 wide with anchors 0.25 and 0.75 and a size delta of -20 gives 200 - 20 = 180;
    // with pivot 0.5 the rectangle starts at -90.
    Vector2 size = Vector2::Scale(parentRect.Size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-Vector2::Scale(size, pivot_), size};
}

std::array<Vector3, 4> RectTransform::LocalCorners() const {
    Engine::Rect r = Rect();
    return {Vector3(r.XMin(), r.YMin(), 0.0f), Vector3(r.XMin(), r.YMax(), 0.0f), Vector3(r.XMax(), r.YMax(), 0.0f),
            Vector3(r.XMax(), r.YMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::WorldCorners() {
    // Every UI ancestor's local position feeds the world matrix: bring them up to date from the top down.
    std::vector<RectTransform*> chain;
    for (GameObject* go = gameObject(); go; go = go->Parent())
        if (auto* rt = go->GetComponent<RectTransform>()) chain.push_back(rt);
    // Calls Apply directly, so the corners are current even while refreshes are suspended.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Apply((*it)->ParentRect());
    auto corners = LocalCorners();
    for (auto& c : corners) c = transform()->TransformPoint(c);
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize = ParentRect().Size();
    // Solves RectIn's size for the size delta: for 300 in a parent of 400 with anchors 0.25 and
    // 0.75 it is 300 - 200 = 100.
    At(sizeDelta_, axis) = size - At(parentSize, axis) * (At(anchorMax_, axis) - At(anchorMin_, axis));
    Refresh();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Axis axis = (edge == Edge::Top || edge == Edge::Bottom) ? Axis::Vertical : Axis::Horizontal;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    At(anchorMin_, axis) = anchor;
    At(anchorMax_, axis) = anchor;
    At(sizeDelta_, axis) = size;
    float pivot = At(pivot_, axis);
    // The position is the pivot's, not the edge's. Right edge, inset 10, size 100, pivot 0.25: -10
    // - 75 = -85, and the right side lies 75 further on, at -10.
    At(anchoredPosition_, axis) = fromEnd ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    Refresh();
}

void RectTransform::Apply(const Engine::Rect& parentRect) {
    Transform* t = transform();
    if (!t) return;
    Vector3 local = t->LocalPosition();
    if (Canvas* canvas = DrivingCanvas()) {
        float scale = canvas->ScaleFactor();
        Vector2 screen = ScreenSize();
        // The fields are overwritten too, so layout values set on a driven canvas last only until
        // the next Apply. A 1920 pixel wide screen at scale 2 gives a size of 960, which the local
        // scale brings back to 1920.
        anchorMin_ = anchorMax_ = Vector2::Zero();
        pivot_ = {0.5f, 0.5f};
        sizeDelta_ = screen / scale;
        anchoredPosition_ = screen * 0.5f;
        t->SetLocalPosition({anchoredPosition_.x, anchoredPosition_.y, local.z});
        t->SetLocalScale({scale, scale, scale});
        return;
    }
    Vector2 position = ReferencePoint(parentRect) + anchoredPosition_;
    t->SetLocalPosition({position.x, position.y, local.z});
}

Vector2 RectTransform::ReferencePoint(const Engine::Rect& parentRect) const {
    // With stretched anchors the pivot picks the point between them; with anchors together it has
    // no effect here.
    Vector2 reference{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                      anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return parentRect.Min() + Vector2::Scale(parentRect.Size(), reference);
}

Vector3 RectTransform::LocalPosition() const {
    Transform* t = transform();
    const float z = t ? t->LocalPosition().z : 0.0f;
    if (DrivingCanvas()) {
        Vector2 centre = ScreenSize() * 0.5f;
        return {centre.x, centre.y, z};
    }
    Vector2 position = ReferencePoint(ParentRect()) + anchoredPosition_;
    return {position.x, position.y, z};
}

void RectTransform::SetLocalPosition(const Vector3& value) {
    Transform* t = transform();
    if (!t) return;
    Vector3 local = t->LocalPosition();
    // z goes in first, because Apply reads it back from the Transform and keeps it.
    t->SetLocalPosition({local.x, local.y, value.z});
    // The inverse of LocalPosition(): what the reference point doesn't account for becomes the
    // anchored position.
    if (!DrivingCanvas()) anchoredPosition_ = Vector2(value.x, value.y) - ReferencePoint(ParentRect());
    Refresh();
}

void RectTransform::RefreshTree(const Engine::Rect& parentRect) {
    Apply(parentRect);
    // Built from the rectangle passed down, so no child has to climb the tree again.
    Engine::Rect own = RectIn(parentRect);
    // Children without a RectTransform break the chain; UI objects below them depend only on their own fields.
    for (GameObject* child : gameObject()->Children())
        if (auto* rt = child->GetComponent<RectTransform>()) rt->RefreshTree(own);
}

// One counter for all RectTransforms, not one per tree. Counting lets suspensions nest: refreshes
// resume when the last one ends.
int& RectTransform::SuspendedRefreshes() {
    static int depth = 0;
    return depth;
}
RectTransform::RefreshSuspension::RefreshSuspension() { ++SuspendedRefreshes(); }
RectTransform::RefreshSuspension::~RefreshSuspension() { --SuspendedRefreshes(); }

void RectTransform::Refresh() {
    // Fields set during a suspension keep their values but reach the Transform only with a later
    // refresh or Apply.
    if (!gameObject() || !IsAlive() || SuspendedRefreshes() > 0) return;
    RefreshTree(ParentRect());
}

}  // namespace Engine
