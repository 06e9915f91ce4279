#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Lays the children out in cells of one size, filling a row (or column) before the next, from a corner.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner value);
    // The axis filled first.
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis value);
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(const Vector2& value);
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(const Vector2& value);
    // Flexible: as many columns and rows as fit the group's rectangle.
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint value);
    // The number of columns or rows a fixed constraint keeps; at least 1.
    int32_t ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int32_t value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int32_t axis);

    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{0.0f, 0.0f};
    Constraint constraint_ = Constraint::Flexible;
    int32_t constraintCount_ = 2;
};

}  // namespace Engine
