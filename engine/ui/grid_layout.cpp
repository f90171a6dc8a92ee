/*
 * Lays out child widgets by index arithmetic: columns() turns the constraint into a column count,
 * and layout() derives a child's cell from its running index. Inactive children and those without
 * a widget are left out of both the count and the placing, so they leave no gaps. Each run sets
 * anchor, pivot, size and position again, so values set by hand on a placed child do not last.
 */
#include "engine/ui/grid_layout.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/widget.h"

#include <algorithm>
#include <cmath>

namespace engine {

int GridLayout::activeCellCount() const {
    int n = 0;
    for (Transform* c : transform()->children())
        if (c->gameObject()->activeSelf() && c->gameObject()->getComponent<Widget>()) ++n;
    return n;
}

int GridLayout::columns() const {
    const int n = activeCellCount();
    const int count = std::max(1, constraintCount);
    switch (constraint) {
    case GridConstraint::FixedColumnCount:
        return count;
    case GridConstraint::FixedRowCount:
        // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        return std::max(1, (n + count - 1) / count);
    case GridConstraint::Flexible:
        break;
    }
    const Widget* w = getComponent<Widget>();
    const float inner = w ? w->size().x - padding.left - padding.right : cellSize.x;
    const float step = cellSize.x + spacing.x;
    // A row has one gap fewer than it has cells, hence the extra spacing: a width of 320 with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps rounding error from
    // losing a column.
    const int fit = step > 0.0f ? static_cast<int>(std::floor((inner + spacing.x) / step + 1e-4f)) : 1;
    return std::max(1, fit);
}

int GridLayout::rows() const {
    const int n = activeCellCount();
    if (constraint == GridConstraint::FixedRowCount) return std::max(1, constraintCount);
    const int cols = columns();
    return std::max(1, (n + cols - 1) / cols);
}

void GridLayout::layout() {
    const int cols = columns();
    int i = 0;
    for (Transform* c : transform()->children()) {
        if (!c->gameObject()->activeSelf()) continue;
        Widget* w = c->gameObject()->getComponent<Widget>();
        if (!w) continue;
        const int col = i % cols, row = i / cols;
        ++i;
        w->setAnchor(Anchor::TopLeft);
        w->setPivot({0.0f, 1.0f});
        w->setSize(layoutSize(c->gameObject(), cellSize));
        // Rows go down, towards negative y. With three columns, index 5 is column 2, row 1; cells
        // of 100, gaps of 10 and no padding put it at (220, -110).
        const Vec3 p(padding.left + static_cast<float>(col) * (cellSize.x + spacing.x),
                     -(padding.top + static_cast<float>(row) * (cellSize.y + spacing.y)),
                     c->localPosition().z);
        if (p != c->localPosition()) c->setLocalPosition(p);
    }
}

} // namespace engine
