#pragma once
#include <glm/glm.hpp>

namespace engine {

class Node;

// What a pointer handler is told about the gesture it belongs to. Positions
// are in scene units. The node pointers are valid for the call only.
struct PointerEventData {
    glm::vec2 position{0};       // where the pointer is for this event
    glm::vec2 pressPosition{0};  // where it went down
    glm::vec2 delta{0};          // movement since the previous event
    Node* pointerPress = nullptr;           // the node that took the press
    Node* pointerDrag = nullptr;            // the dragged object's node
    Node* pointerCurrentRaycast = nullptr;  // the node hit at position, if any
    bool dragging = false;
};

}  // namespace engine
