/*
 * A box given by its full width and height, centred on the offset; a new size takes effect at the
 * next sync.
 */
#pragma once
#include "engine/physics2d/Collider2D.h"

namespace Engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 Size() const { return size_; }
    void SetSize(const Vector2& size) { size_ = size; MarkShapeChanged(); }

protected:
    void BuildShapes(ShapeSink2D& sink, const Vector2& scale) const override;

private:
    Vector2 size_ = Vector2::One();
};

}  // namespace Engine
