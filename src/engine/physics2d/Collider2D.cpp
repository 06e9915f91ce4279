/*
 * Lists a collider in the query world while it is enabled; the destructor's removal does nothing
 * when disabling has already done it.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/physics2d/PhysicsWorld2D.h"

namespace Engine {

Collider2D::~Collider2D() { PhysicsWorld2D::Instance().Remove(*this); }

void Collider2D::SetOffset(const Vector2& offset) {
    offset_ = offset;
    MarkShapeChanged();
}

void Collider2D::OnEnable() { PhysicsWorld2D::Instance().Add(*this); }

void Collider2D::OnDisable() { PhysicsWorld2D::Instance().Remove(*this); }

}  // namespace Engine
