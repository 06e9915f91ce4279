/*
 * Sizes and places the children as equal cells in a grid. The two input steps turn the child count
 * and the constraint into the sizes the group asks for, and the two layout steps then write to the
 * children. The order matters: the flexible vertical input reads the group's own width, so that
 * width has to be settled first. Column and row counts are worked out afresh in each step from the
 * same settings and are not stored between steps.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {
int32_t CeilToInt(float v) { return static_cast<int32_t>(std::ceil(v)); }
int32_t FloorToInt(float v) { return static_cast<int32_t>(std::floor(v)); }
}  // namespace

void GridLayoutGroup::SetStartCorner(Corner value) {
    startCorner_ = value;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis value) {
    startAxis_ = value;
    SetDirty();
}
void GridLayoutGroup::SetCellSize(const Vector2& value) {
    cellSize_ = value;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(const Vector2& value) {
    spacing_ = value;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint value) {
    constraint_ = value;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int32_t value) {
    // The count is used as a divisor in both input steps and in the vertical layout, so it must
    // not reach zero.
    constraintCount_ = Mathf::Max(1, value);
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    auto count = static_cast<float>(RectChildren().size());
    int32_t minColumns = 0;
    int32_t preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // The small subtraction keeps a quotient that lands a hair above a whole number from
        // rounding up to an extra column. With 3 rows, 6 children give 1.999 and so 2 columns,
        // while 7 give 2.332 and so 3.
        minColumns = preferredColumns = CeilToInt(count / static_cast<float>(constraintCount_) - 0.001f);
    } else {
        // A flexible grid can go down to one column but prefers a roughly square shape: 10
        // children have a root of 3.16, so 4 columns.
        minColumns = 1;
        preferredColumns = CeilToInt(std::sqrt(count));
    }
    float padding = static_cast<float>(Padding().Horizontal());
    // Each column is counted with a spacing after it and the last one is taken off again. With
    // padding 20, cells of 100 and spacing 10, three columns need 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(padding + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                          padding + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x,
                          -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    auto count = static_cast<float>(RectChildren().size());
    int32_t minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilToInt(count / static_cast<float>(constraintCount_) - 0.001f);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        float width = OwnRect()->Rect().width;
        // One spacing is added to the inner width because n cells have only n - 1 gaps. A width of
        // 340 with padding 20, cells of 100 and spacing 10 gives 330.001 / 110, so 3 columns. The
        // 0.001 saves an exact fit from rounding down, and the lower bound of 1 keeps the division
        // below valid in a narrow group.
        int32_t columns = Mathf::Max(
            1, FloorToInt((width - static_cast<float>(Padding().Horizontal()) + spacing_.x + 0.001f) /
                          (cellSize_.x + spacing_.x)));
        minRows = CeilToInt(count / static_cast<float>(columns));
    }
    float space = static_cast<float>(Padding().Vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) -
                  spacing_.y;
    // Minimum and preferred height are equal, since the number of rows is already decided here.
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int32_t axis) {
    const auto& children = RectChildren();
    const auto count = static_cast<int32_t>(children.size());
    if (axis == 0) {
        // The horizontal step sets only the sizes; the vertical one places both axes, which moves no child's
        // size and so breaks no horizontal layout below.
        for (RectTransform* child : children) {
            // With both anchors on the same point, the size delta is the child's full size and no
            // longer depends on the parent's.
            child->SetAnchorMin({0.0f, 1.0f});
            child->SetAnchorMax({0.0f, 1.0f});
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    // The clamps below use count as their upper bound with 1 as the lower, so there must be at
    // least one child.
    if (count == 0) return;
    Vector2 size = OwnRect()->Rect().Size();
    int32_t cellsX = 1;
    int32_t cellsY = 1;
    constexpr int32_t kUnbounded = std::numeric_limits<int32_t>::max();
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = constraintCount_;
        // Division rounded up in whole numbers: 7 children in 3 columns give 2 + 1 = 3 rows. When
        // they all fit in one row, cellsY stays 1.
        if (count > cellsX) cellsY = count / cellsX + (count % cellsX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount_;
        if (count > cellsY) cellsX = count / cellsY + (count % cellsY > 0 ? 1 : 0);
    } else {
        // Cells that do not advance along the axis would divide by zero or a negative number, so
        // any number of them counts as fitting. The clamps below bring that back to the child
        // count.
        cellsX = cellSize_.x + spacing_.x <= 0.0f
                     ? kUnbounded
                     : Mathf::Max(1, FloorToInt((size.x - static_cast<float>(Padding().Horizontal()) + spacing_.x +
                                                 0.001f) / (cellSize_.x + spacing_.x)));
        cellsY = cellSize_.y + spacing_.y <= 0.0f
                     ? kUnbounded
                     : Mathf::Max(1, FloorToInt((size.y - static_cast<float>(Padding().Vertical()) + spacing_.y +
                                                 0.001f) / (cellSize_.y + spacing_.y)));
    }
    // The corner's value holds two choices: the remainder picks right over left and the quotient
    // lower over upper, so LowerRight (3) gives 1 and 1.
    int32_t cornerX = static_cast<int32_t>(startCorner_) % 2;
    int32_t cornerY = static_cast<int32_t>(startCorner_) / 2;
    int32_t perMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        perMainAxis = cellsX;
        actualX = Mathf::Clamp(cellsX, 1, count);
        // A fixed row count is reserved even if filling row by row leaves some empty: 5 children
        // with 4 rows get 2 columns and fill 3 rows, yet 4 rows take part in the alignment.
        actualY = constraint_ == Constraint::FixedRowCount
                      ? Mathf::Min(cellsY, count)
                      : Mathf::Clamp(cellsY, 1, CeilToInt(static_cast<float>(count) / static_cast<float>(perMainAxis)));
    } else {
        perMainAxis = cellsY;
        actualY = Mathf::Clamp(cellsY, 1, count);
        actualX = constraint_ == Constraint::FixedColumnCount
                      ? Mathf::Min(cellsX, count)
                      : Mathf::Clamp(cellsX, 1, CeilToInt(static_cast<float>(count) / static_cast<float>(perMainAxis)));
    }
    Vector2 required{static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                     static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
    // The block of used cells is aligned as a whole, so the offsets depend on the used counts and
    // not on how many cells could fit.
    Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int32_t i = 0; i < count; ++i) {
        // The index is split into a place on the line and the line's number: with 3 per row, child
        // 4 lands at x 1, y 1.
        int32_t x = startAxis_ == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int32_t y = startAxis_ == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Starting from the right or the bottom mirrors the position within the used cells: of 3
        // columns, 0 becomes 2. The order of the children stays the same.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform* child = children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
    }
}

}  // namespace Engine
