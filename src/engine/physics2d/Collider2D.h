#pragma once
#include <span>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

class b2Body;

namespace Engine {

// Takes the shapes of a collider in its body's space (scaled, offset applied).
class ShapeSink2D {
public:
    virtual ~ShapeSink2D() = default;
    virtual void Circle(const Vector2& center, float radius) = 0;
    virtual void Polygon(std::span<const Vector2> points) = 0;  // convex, 3 to 8 points
    virtual void Edge(const Vector2& a, const Vector2& b) = 0;
};

// A shape in the 2D query world, placed by its object's transform (X and Y of the position, the rotation
// about Z, X and Y of the scale). It takes part while it is enabled and its object is active; moving the
// transform moves it before the next query.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value) { isTrigger_ = value; }
    Vector2 Offset() const { return offset_; }
    void SetOffset(const Vector2& offset);

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void BuildShapes(ShapeSink2D& sink, const Vector2& scale) const = 0;
    // A shape setting changed: the shapes are rebuilt before the next query.
    void MarkShapeChanged() { shapeChanged_ = true; }

private:
    friend class PhysicsWorld2D;
    bool isTrigger_ = false;
    Vector2 offset_;
    bool shapeChanged_ = true;
    b2Body* body_ = nullptr;
    Vector2 syncedScale_;  // the scale its shapes were built for
};

}  // namespace Engine
