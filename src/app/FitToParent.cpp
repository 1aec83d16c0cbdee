/*
 * Scales the node evenly by the tighter of its width and height ratios, capped at 1.
 */
#include "app/FitToParent.h"

#include <algorithm>

#include "platform/Node.h"

namespace klondike {

void FitToParent::Fit() {
    engine::Node* n = node();
    if (!n->parent()) return;
    glm::vec2 room = n->parent()->rect().Size() - glm::vec2(2 * margin, margin + topMargin);
    glm::vec2 size = n->rect().Size();
    // An empty rectangle would divide by zero or give a useless scale.
    if (size.x <= 0 || size.y <= 0 || room.x <= 0 || room.y <= 0) return;
    float scale = std::min({1.0f, room.x / size.x, room.y / size.y});
    if (n->localScale().x != scale) n->SetLocalScale({scale, scale, 1.0f});
}

}  // namespace klondike
