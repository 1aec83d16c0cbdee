#include "platform/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Log.h"
#include "platform/Node.h"

namespace engine {

namespace {
// Written to survive b = INT_MAX (no limit on a flexible axis).
int CeilDiv(int a, int b) { return a / b + (a % b != 0 ? 1 : 0); }

// How many cells of this size and spacing fit in length.
int FitCount(float length, float cell, float spacing) {
    if (cell + spacing <= 0) return INT_MAX;
    // The small slack keeps an exact fit from losing a cell to rounding.
    return std::max(1, int(std::floor((length + spacing + 0.001f) / (cell + spacing))));
}
}  // namespace

void GridLayoutGroup::SetConstraintCount(int count) {
    if (count < 1) {
        Log::Warning("GridLayoutGroup: constraint count must be at least 1");
        return;
    }
    Set(constraintCount_, count);
}

glm::ivec2 GridLayoutGroup::CellCapacity(int childCount) const {
    glm::ivec2 cells(1, 1);
    switch (constraint_) {
    case Constraint::FixedColumnCount:
        cells.x = constraintCount_;
        if (childCount > cells.x) cells.y = CeilDiv(childCount, cells.x);
        break;
    case Constraint::FixedRowCount:
        cells.y = constraintCount_;
        if (childCount > cells.y) cells.x = CeilDiv(childCount, cells.y);
        break;
    case Constraint::Flexible: {
        glm::vec2 size = node()->size();
        cells.x = FitCount(size.x - padding().horizontal(), cellSize_.x, spacing_.x);
        cells.y = FitCount(size.y - padding().vertical(), cellSize_.y, spacing_.y);
        break;
    }
    }
    return cells;
}

// 1. how many cells fit each way; 2. how many of them the children use;
// 3. where that block starts; 4. each child's row and column.
void GridLayoutGroup::Arrange(const std::vector<Node*>& children) {
    int count = int(children.size());
    if (count == 0) return;
    glm::ivec2 cells = CellCapacity(count);
    bool horizontal = startAxis_ == Axis::Horizontal;
    int perMainAxis = std::max(1, horizontal ? cells.x : cells.y);
    int usedMain = std::clamp(perMainAxis, 1, count);
    int usedCross = std::clamp(horizontal ? cells.y : cells.x, 1, CeilDiv(count, perMainAxis));
    glm::ivec2 used = horizontal ? glm::ivec2(usedMain, usedCross) : glm::ivec2(usedCross, usedMain);

    glm::vec2 required = glm::vec2(used) * cellSize_ + glm::vec2(used - 1) * spacing_;
    glm::vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    bool fromRight = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    bool fromBottom = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;

    for (int i = 0; i < count; ++i) {
        int column = horizontal ? i % perMainAxis : i / perMainAxis;
        int row = horizontal ? i / perMainAxis : i % perMainAxis;
        if (fromRight) column = used.x - 1 - column;
        if (fromBottom) row = used.y - 1 - row;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize_.x + spacing_.x) * float(column), cellSize_.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize_.y + spacing_.y) * float(row), cellSize_.y);
    }
}

}  // namespace engine
