#pragma once
#include "cards/Card.h"

namespace klondike {

// The two card rules of Klondike, written once. Drops, tap-to-move, hints and
// the "any move left" check all ask these.

// `higher` is exactly one rank above `lower` (an Ace is rank one).
inline bool IsOneRankAbove(const Card& higher, const Card& lower) {
    return int(higher.cardValue) == int(lower.cardValue) + 1;
}

// A tableau column takes a card of the other colour, one rank lower than its top.
inline bool FitsOnTableau(const Card& top, const Card& moving) {
    return top.isRed() != moving.isRed() && IsOneRankAbove(top, moving);
}

// A foundation takes a card of its own suit, one rank higher than its top.
inline bool FitsOnFoundation(const Card& top, const Card& moving) {
    return top.cardColor == moving.cardColor && IsOneRankAbove(moving, top);
}

}  // namespace klondike
