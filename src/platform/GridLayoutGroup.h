#pragma once
#include "platform/LayoutGroup.h"

namespace engine {

// Places the children in a grid of equal cells, giving each child the cell's
// size. Cells fill a row (start axis horizontal) or a column (vertical) before
// the next; how many fit comes from the rectangle, or from a fixed column or
// row count. The block of used cells is aligned by childAlignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize() const { return cellSize_; }
    void SetCellSize(glm::vec2 size) { Set(cellSize_, size); }
    glm::vec2 spacing() const { return spacing_; }
    void SetSpacing(glm::vec2 spacing) { Set(spacing_, spacing); }
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner) { Set(startCorner_, corner); }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis axis) { Set(startAxis_, axis); }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint constraint) { Set(constraint_, constraint); }
    int constraintCount() const { return constraintCount_; }
    // At least 1; anything less is refused and logged.
    void SetConstraintCount(int count);

protected:
    void Arrange(const std::vector<Node*>& children) override;

private:
    // Cells per row and per column the rectangle (or the constraint) allows.
    glm::ivec2 CellCapacity(int childCount) const;

    glm::vec2 cellSize_{100, 100};
    glm::vec2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
