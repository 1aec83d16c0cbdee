#pragma once
#include "platform/Component.h"

namespace klondike {

// On a node with a grid layout: shows only as many children as whole cells
// fit in the node's rectangle, the first ones, and hides the rest. A list
// with more entries than room (a long catalogue in the exit pop-up) never
// spills over the buttons below it.
class CutToFit : public engine::Component {
public:
    void LateUpdate() override;
    // How many cells of the grid fit wholly in the rectangle.
    int Capacity() const;
};

}  // namespace klondike
