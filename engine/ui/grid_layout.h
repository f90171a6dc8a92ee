// GridLayout: places the active child widgets of its object in cells, row by row from the top left,
// with a fixed number of columns or rows (or as many columns as fit the width), spacing and padding.
// Children get the cell size, or their layout element's preferred size on the axes it asks for, from
// the cell's top left; laid out every LateUpdate, or by layout().
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct GridPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayout : public Component {
public:
    static constexpr const char* TYPE_NAME = "GridLayout";

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    GridPadding padding;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2; // columns or rows; below 1 counts as 1

    // Active children that carry a widget.
    int activeCellCount() const;
    // Columns and rows for the current children.
    int columns() const;
    int rows() const;
    void layout();
    void LateUpdate() override { layout(); }
};

} // namespace engine
