/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * them on demand. Local setters call Changed, which marks the subtree stale; world getters call
 * UpdateWorld, which refreshes stale ancestors first. World setters convert into the parent's
 * space and go through the local setters. The hierarchy itself belongs to GameObject, so parent,
 * child and sibling calls are passed on to it.
 */
#include "engine/core/Transform.h"

#include <limits>

#include "engine/core/GameObject.h"

namespace Engine {

Transform* Transform::Parent() const {
    auto* p = gameObject()->Parent();
    return p ? p->transform() : nullptr;
}

void Transform::SetLocalPosition(const Vector3& v) {
    localPosition_ = v;
    Changed();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    Changed();
}

void Transform::SetLocalScale(const Vector3& v) {
    localScale_ = v;
    Changed();
}

void Transform::SetHasChanged(bool value) {
    hasChanged_ = value;
    if (value) return;
    // Every ancestor claiming its whole subtree changed is wrong now; above the first that does not, none does.
    for (Transform* t = this; t && t->subtreeChanged_; t = t->Parent()) t->subtreeChanged_ = false;
}

// Any new code that writes a local value must call this, or cached world values here and below
// stay old. When a parent moves twice with no read between, the second call returns at once; if a
// user has reset a flag in the subtree, it walks down again to set it.
void Transform::Changed() {
    if (dirty_ && subtreeChanged_) return;  // unread since the last change: the count has moved on already
    ++changeCount_;
    ++s_anyChangeCount;
    dirty_ = true;
    hasChanged_ = true;
    for (auto& child : gameObject()->children_) child->transform_->Changed();
    subtreeChanged_ = true;
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (auto* p = Parent()) {
        // The parent must be current before its cached values are used. This also keeps a clean
        // transform's ancestors clean, which the early stop in Changed relies on.
        p->UpdateWorld();
        localToWorld_ = p->localToWorld_ * local;
        position_ = p->localToWorld_.MultiplyPoint3x4(localPosition_);
        rotation_ = p->rotation_ * localRotation_;
        // A per-axis product that ignores rotation: a parent scale of (2, 1, 1) and a local one of
        // (3, 1, 1) give (6, 1, 1).
        lossyScale_ = Vector3::Scale(p->lossyScale_, localScale_);
    } else {
        localToWorld_ = local;
        position_ = localPosition_;
        rotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return position_;
}

void Transform::SetPosition(const Vector3& v) {
    auto* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(v) : v);
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return rotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    auto* p = Parent();
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // wanted rotation, in that order.
    SetLocalRotation(p ? Quaternion::Inverse(p->Rotation()) * q : q);
}

Vector3 Transform::LossyScale() const {
    UpdateWorld();
    return lossyScale_;
}

void Transform::SetPositionAndRotation(const Vector3& pos, const Quaternion& q) {
    SetPosition(pos);
    SetRotation(q);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    // TransformDirection applies rotation only, so the distance moved is in world units even under
    // a scaled parent.
    SetPosition(Position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, bool relativeToSelf) {
    Quaternion r = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - Position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (dir.SqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject()->SetParent(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

size_t Transform::ChildCount() const { return gameObject()->ChildCount(); }

Transform* Transform::GetChild(size_t index) const {
    auto* c = gameObject()->Child(index);
    return c ? c->transform() : nullptr;
}

// Searches direct children only and returns the first match in index order, or null.
Transform* Transform::Find(const std::string& name) const {
    for (size_t i = 0; i < ChildCount(); ++i) {
        auto* c = GetChild(i);
        if (c->gameObject()->Name() == name) return c;
    }
    return nullptr;
}

Transform* Transform::Root() const { return gameObject()->Root()->transform(); }

int Transform::GetSiblingIndex() const { return gameObject()->SiblingIndex(); }
void Transform::SetSiblingIndex(int index) { gameObject()->SetSiblingIndex(index); }

void Transform::SetAsLastSibling() {
    // The index is clamped to the sibling count, of the parent or of the scene's roots.
    SetSiblingIndex(std::numeric_limits<int>::max());
}

// The walk starts at this transform, so it counts as a child of itself. A null parent gives false.
bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == parent) return true;
    return false;
}

}  // namespace Engine
