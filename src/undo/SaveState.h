#pragma once
#include <map>
#include <vector>

#include "undo/CardInfo.h"

namespace klondike {

// One snapshot of the table, taken just before a move.
struct SaveState {
    int score = 0;
    int vegasScore = 0;
    int moves = 0;
    int exp = 0;
    // Names this snapshot for RemoveSave; unique within a run.
    int id = 0;
    bool stockState = false;
    int stockLimit = 0;
    // One entry per card of the game's card set, in card-set order.
    std::vector<CardInfo> cardsInfo;
};

}  // namespace klondike
