/*
 * Copies the table's candidate cards and empty piles out of the board manager once, at
 * construction, and can log them; the class never refreshes the lists, so a search after a move
 * needs a new object.
 */
#include "assist/HintPossibilities.h"

#include <string>

#include "cards/Card.h"
#include "platform/Log.h"
#include "table/BoardManager.h"

namespace klondike {

HintPossibilities::HintPossibilities(bool searchAllStockAndWaste) {
    BoardManager* board = BoardManager::instance;
    if (!board) return;  // no table: every list stays absent
    possibleCardsTableau = board->GetTableauCards();
    // The on-top cards are the return value, while the empty columns come back through the
    // argument.
    possibleOnTopCardsTableau = board->GetOnTopTableauCards(possibleEmptyTableau);
    possibleCardsFoundation = board->GetFoundationCards(possibleEmptyFoundation);
    possibleWasteCards = board->GetCurrentWasteCards(searchAllStockAndWaste);
    // In a narrow search this list stays nullopt, which is not an empty vector: test it before
    // dereferencing.
    if (searchAllStockAndWaste) possibleStockCards = board->GetCurrentStockCards();
}

namespace {
void LogCards(const char* heading, const std::optional<std::vector<Card*>>& cards) {
    engine::Log::Info(heading);
    // An absent list logs its heading alone, just as an empty one does.
    if (!cards) return;
    for (const Card* card : *cards)
        if (card && card->node()) engine::Log::Info(card->node()->name());
}

// Pile lists are plain vectors, so without a table they are empty, not absent.
void LogPiles(const char* heading, const std::vector<engine::Node*>& piles) {
    engine::Log::Info(heading);
    for (const engine::Node* pile : piles)
        if (pile) engine::Log::Info(pile->name());
}
}  // namespace

void HintPossibilities::DebugInfo() const {
    LogCards("Possbile tableaus cards", possibleCardsTableau);
    LogPiles("Possbile empty tableaus", possibleEmptyTableau);
    LogCards("Possbile foundation cards", possibleCardsFoundation);
    LogPiles("Possbile empty founds", possibleEmptyFoundation);
    LogCards("Possbile waste card", possibleWasteCards);
    LogCards("Possbile stock card", possibleStockCards);
}

}  // namespace klondike
