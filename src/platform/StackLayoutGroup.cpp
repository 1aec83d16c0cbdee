#include "platform/StackLayoutGroup.h"

#include "platform/Node.h"

namespace engine {

void StackLayoutGroup::Arrange(const std::vector<Node*>& children) {
    int along = vertical_ ? 1 : 0;
    ArrangeAlong(children, along);
    ArrangeAcross(children, 1 - along);
}

// Along the stack: the block is aligned only when it fits; a stack longer
// than the rectangle starts at the padding and runs past the far edge.
void StackLayoutGroup::ArrangeAlong(const std::vector<Node*>& children, int axis) {
    if (children.empty()) return;
    std::vector<float> sizes;
    float total = spacing_ * float(children.size() - 1);
    for (Node* child : children) {
        sizes.push_back(PreferredSize(*child)[axis]);
        total += sizes.back();
    }
    const Padding& pad = padding();
    float pos = axis == 0 ? pad.left : pad.top;
    float surplus = node()->size()[axis] - total - (axis == 0 ? pad.horizontal() : pad.vertical());
    if (surplus > 0) pos = StartOffset(axis, total);
    for (size_t i = 0; i < children.size(); ++i) {
        SetChildAlongAxis(*children[i], axis, pos);
        pos += sizes[i] + spacing_;
    }
}

// Across the stack each child is aligned on its own.
void StackLayoutGroup::ArrangeAcross(const std::vector<Node*>& children, int axis) {
    for (Node* child : children) SetChildAlongAxis(*child, axis, StartOffset(axis, PreferredSize(*child)[axis]));
}

}  // namespace engine
