/*
 * Each frame, works out how many whole grid cells fit in the node's rectangle, then shows that
 * many children and hides the others.
 */
#include "app/CutToFit.h"

#include <algorithm>
#include <cmath>

#include "platform/GridLayoutGroup.h"
#include "platform/Node.h"

namespace klondike {

namespace {
// Cells of this size, this far apart, that fit in length.
int CellsIn(float length, float cell, float gap) {
    if (cell <= 0) return 0;
    // n cells need only n - 1 gaps, so one gap is added to the length: 320 with cells of 100 and
    // gaps of 10 gives 330 / 110 = 3. The small addition keeps rounding from losing an exact fit.
    return std::max(0, int(std::floor((length + gap) / (cell + gap) + 1e-4f)));
}
}  // namespace

int CutToFit::Capacity() const {
    auto* grid = node()->GetComponent<engine::GridLayoutGroup>();
    if (!grid) return 0;
    glm::vec2 room = node()->rect().Size(), cell = grid->cellSize(), gap = grid->spacing();
    int columns = CellsIn(room.x, cell.x, gap.x), rows = CellsIn(room.y, cell.y, gap.y);
    using Constraint = engine::GridLayoutGroup::Constraint;
    if (grid->constraint() == Constraint::FixedColumnCount) columns = std::min(columns, grid->constraintCount());
    if (grid->constraint() == Constraint::FixedRowCount) rows = std::min(rows, grid->constraintCount());
    return columns * rows;
}

void CutToFit::LateUpdate() {
    // Without a grid Capacity returns 0, which would hide every child.
    if (!node()->GetComponent<engine::GridLayoutGroup>()) return;
    const int capacity = Capacity();
    int index = 0;
    for (const auto& child : node()->children()) {
        // Destroyed children use up no place.
        if (child->IsDestroyed()) continue;
        bool fits = index++ < capacity;
        if (child->activeSelf() != fits) child->SetActive(fits);
    }
}

}  // namespace klondike
