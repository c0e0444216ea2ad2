#pragma once
// Children in cells of one size, filled row by row (or column by column) from a start corner;
// the number of columns (or rows) is fixed by constraintCount or follows from the width.
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
constexpr auto EnumNameTable(GridCorner) {
    using enum GridCorner;
    return EnumTable<GridCorner>({{UpperLeft, "UpperLeft"},
                                  {UpperRight, "UpperRight"},
                                  {LowerLeft, "LowerLeft"},
                                  {LowerRight, "LowerRight"}});
}
HOOFLINE_FIELD_ENUM(GridCorner)
enum class GridAxis { Horizontal, Vertical };
constexpr auto EnumNameTable(GridAxis) {
    using enum GridAxis;
    return EnumTable<GridAxis>({{Horizontal, "Horizontal"}, {Vertical, "Vertical"}});
}
HOOFLINE_FIELD_ENUM(GridAxis)
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
constexpr auto EnumNameTable(GridConstraint) {
    using enum GridConstraint;
    return EnumTable<GridConstraint>(
        {{Flexible, "Flexible"}, {FixedColumnCount, "FixedColumnCount"}, {FixedRowCount, "FixedRowCount"}});
}
HOOFLINE_FIELD_ENUM(GridConstraint)

class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Columns and rows for `count` children at the current width / height.
    Vec2 CellCounts(int count) const;
    void SetLayout() override;
    LayoutSizes CalculateSizes() const override;
    void VisitFields(FieldArchive& a) override;
    void AddLayoutInputs(LayoutInputsHash& hash) const override;
};

} // namespace engine
