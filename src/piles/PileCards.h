#pragma once
#include <vector>

#include "platform/Node.h"

namespace klondike {

class Card;

// The cards a pile holds, and nothing else. A pile's children are not all
// cards: while a finger drags, a pile also holds an extra drop target (and
// until the frame ends a destroyed one may still be listed). Whatever reads a
// pile's contents (draws, turn-overs, rules, snapshots, searches) reads them
// here, so such a node is never taken for a card.
class PileCards {
public:
    // Bottom first; the cards a card carries are not among them.
    static std::vector<Card*> Of(const engine::Node* pile);
    static size_t Count(const engine::Node* pile);
    static bool IsEmpty(const engine::Node* pile) { return Top(pile) == nullptr; }
    // The pile's top card (the one drawn last), or null.
    static Card* Top(const engine::Node* pile);
    // The pile's bottom card (for the stock: the one drawn next), or null.
    static Card* Bottom(const engine::Node* pile);
    // The card is its pile's top card.
    static bool IsTop(const Card& card);
};

}  // namespace klondike
