#pragma once
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Axis-aligned 2D rectangle from its minimum corner (x, y) and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : Rect(position.x, position.y, size.x, size.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Minimum edges inside, maximum edges outside, so adjacent rectangles do not share points.
    // A rectangle with a negative size contains nothing.
    constexpr bool Contains(const Vector2& p) const {
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    // True when the interiors intersect; touching edges do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Engine
