#include "engine/core/Transform.h"

#include <limits>

#include "engine/core/GameObject.h"

namespace Engine {

Transform* Transform::Parent() const {
    auto* p = gameObject()->Parent();
    return p ? p->transform() : nullptr;
}

Vector3 Transform::Position() const {
    auto* p = Parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& v) {
    auto* p = Parent();
    localPosition_ = p ? p->InverseTransformPoint(v) : v;
}

Quaternion Transform::Rotation() const {
    auto* p = Parent();
    return p ? p->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    auto* p = Parent();
    localRotation_ = p ? Quaternion::Inverse(p->Rotation()) * q : q;
}

Vector3 Transform::LossyScale() const {
    auto* p = Parent();
    if (!p) return localScale_;
    return Vector3::Scale(p->LossyScale(), localScale_);
}

void Transform::SetPositionAndRotation(const Vector3& pos, const Quaternion& q) {
    SetPosition(pos);
    SetRotation(q);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    auto* p = Parent();
    return p ? p->LocalToWorldMatrix() * local : local;
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    SetPosition(Position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, bool relativeToSelf) {
    Quaternion r = Quaternion::Euler(eulers);
    if (relativeToSelf)
        localRotation_ = localRotation_ * r;
    else
        SetRotation(r * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - Position();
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

bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == parent) return true;
    return false;
}

}  // namespace Engine
