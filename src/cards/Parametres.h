#pragma once
#include <glm/glm.hpp>

#include "platform/Node.h"
#include "platform/Weak.h"

namespace klondike {

class Card;

// Where a card last rested: undo snapshots copy it, hints and undo read it.
struct Parametres {
    engine::Weak<engine::Node> lastParent;  // the pile (drop zone or stock)
    glm::vec3 lastPosition{0};               // local position in that pile
    int lastChildOrder = 0;                  // index among the pile's children
    bool isReverse = false;                  // it lay face down
    // The face-up card that became the top of the column this card left by its
    // last move; empty when there was none.
    engine::Weak<Card> lastCardAbove;
};

}  // namespace klondike
