/*
 * Sizes and places children in a grid of equal cells. CellCounts decides the columns and rows from
 * the constraint or from the space inside the padding; SetLayout uses them to align the whole
 * block and then place each child, and CalculateSizes uses them to report the size the group would
 * like. Since a flexible grid is counted from the group's current rectangle, its results change
 * when that rectangle does.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// n cells take n * cell + (n - 1) * gap, so n is at most (space + gap) / (cell + gap): 320 pixels
// with cells of 100 and gaps of 10 give 330 / 110 = 3. The added 0.001 keeps a rounding error from
// losing a cell that fits exactly. The result is at least 1, even when the padding leaves no
// space, so callers can divide by it.
int FitCount(float space, float cell, float gap) {
    if (cell + gap <= 0.0f) return 1;
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
}
// Rounds up so that a partly filled line counts: 7 children in 3 columns need (7 + 2) / 3 = 3
// rows.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : a;
}
} // namespace

Vec2 GridLayoutGroup::CellCounts(int count) const {
    if (count <= 0) return Vec2(0.0f);
    const auto* self = gameObject().GetComponent<RectTransform>();
    const UiRect r = self ? self->rect() : UiRect{};
    const float innerW = r.width - padding.left - padding.right;
    const float innerH = r.height - padding.top - padding.bottom;
    const int fixed = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = fixed;
        rows = CeilDiv(count, cols);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = fixed;
        cols = CeilDiv(count, rows);
    } else if (startAxis == GridAxis::Horizontal) {
        // The cap at count keeps empty columns out of the grid: 2 children where 5 would fit make
        // 2 columns, not 5.
        cols = std::min(count, FitCount(innerW, cellSize.x, spacing.x));
        rows = CeilDiv(count, cols);
    } else {
        rows = std::min(count, FitCount(innerH, cellSize.y, spacing.y));
        cols = CeilDiv(count, rows);
    }
    return Vec2(static_cast<float>(cols), static_cast<float>(rows));
}

void GridLayoutGroup::SetLayout() {
    auto* self = gameObject().GetComponent<RectTransform>();
    if (!self) return;
    const auto children = LayoutChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) return;
    const Vec2 counts = CellCounts(count);
    const int cols = static_cast<int>(counts.x), rows = static_cast<int>(counts.y);
    const UiRect r = self->rect();
    const Vec2 inner(r.width - padding.left - padding.right, r.height - padding.top - padding.bottom);
    // The columns and rows actually used, for aligning the block inside the group.
    const int usedCols = startAxis == GridAxis::Horizontal ? std::min(cols, count) : cols;
    // A fixed count may exceed the children: 2 children in 4 fixed columns, filled along the rows,
    // form a block 2 columns wide, and that block is what gets aligned.
    const int usedRows = startAxis == GridAxis::Vertical ? std::min(rows, count) : rows;
    const Vec2 block(static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x,
                     static_cast<float>(usedRows) * cellSize.y +
                         static_cast<float>(usedRows - 1) * spacing.y);
    // The alignment's index holds the horizontal third in a % 3 and the vertical third in a / 3,
    // each halved to 0, 0.5 or 1 of the free space. Two columns of 100 with a gap of 10 make a
    // block of 210; centred in 320 it starts 55 after the left padding.
    const int a = static_cast<int>(childAlignment);
    const Vec2 origin(padding.left + (inner.x - block.x) * static_cast<float>(a % 3) * 0.5f,
                      padding.top + (inner.y - block.y) * static_cast<float>(a / 3) * 0.5f);
    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int col = startAxis == GridAxis::Horizontal ? i % cols : i / rows;
        int row = startAxis == GridAxis::Horizontal ? i / cols : i % rows;
        // Mirroring within the used block keeps the fill order but starts it at the other side.
        // With 3 columns, child 5 is at column 2, row 1, and from the right it moves to column 0.
        // A partly filled last row therefore stays against the start corner's side.
        if (fromRight) col = usedCols - 1 - col;
        if (fromBottom) row = usedRows - 1 - row;
        PlaceChild(*children[static_cast<size_t>(i)],
                   origin.x + static_cast<float>(col) * (cellSize.x + spacing.x),
                   origin.y + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

LayoutSizes GridLayoutGroup::CalculateSizes() const {
    const int count = static_cast<int>(LayoutChildren().size());
    LayoutSizes s;
    int cols = 0, rows = 0;
    if (count > 0) {
        // A flexible grid mixes two counts: 7 children ask for ceil(sqrt(7)) = 3 columns of width,
        // while the rows come from how many columns fit now. If 5 fit, the height is that of 2
        // rows. Along the vertical axis the roles swap.
        if (constraint == GridConstraint::Flexible && startAxis == GridAxis::Horizontal) {
            // The width a square-ish block would want; the height follows from the real width.
            cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
            rows = static_cast<int>(CellCounts(count).y);
        } else if (constraint == GridConstraint::Flexible) {
            rows = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
            cols = static_cast<int>(CellCounts(count).x);
        } else {
            const Vec2 c = CellCounts(count);
            cols = static_cast<int>(c.x);
            rows = static_cast<int>(c.y);
        }
    }
    s.preferredWidth =
        padding.left + padding.right +
        (cols > 0 ? static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x : 0.0f);
    s.preferredHeight =
        padding.top + padding.bottom +
        (rows > 0 ? static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y : 0.0f);
    return s;
}

// Covers the settings that CellCounts and SetLayout read, with padding and alignment added by the
// base. A new setting that affects placement belongs here too, or the hash would not reflect it.
void GridLayoutGroup::AddLayoutInputs(LayoutInputsHash& hash) const {
    LayoutGroup::AddLayoutInputs(hash);
    hash.Add(cellSize);
    hash.Add(spacing);
    hash.Add(static_cast<uint64_t>(startCorner));
    hash.Add(static_cast<uint64_t>(startAxis));
    hash.Add(static_cast<uint64_t>(constraint));
    hash.Add(static_cast<uint64_t>(static_cast<int64_t>(constraintCount)));
}

void GridLayoutGroup::VisitFields(FieldArchive& a) {
    LayoutGroup::VisitFields(a);
    a("cellSize", cellSize);
    a("spacing", spacing);
    a("startCorner", startCorner);
    a("startAxis", startAxis);
    a("constraint", constraint);
    a("constraintCount", constraintCount);
}

} // namespace engine
