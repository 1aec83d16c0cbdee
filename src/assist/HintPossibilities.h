#pragma once
#include <optional>
#include <vector>

#include "platform/Node.h"

namespace klondike {

class Card;

// The candidate lists of one hint search; searchAllStockAndWaste widens the
// waste to every card and adds the stock.
class HintPossibilities {
public:
    explicit HintPossibilities(bool searchAllStockAndWaste);

    std::optional<std::vector<Card*>> possibleCardsTableau;
    std::optional<std::vector<Card*>> possibleOnTopCardsTableau;
    std::vector<engine::Node*> possibleEmptyTableau;
    std::optional<std::vector<Card*>> possibleCardsFoundation;
    std::vector<engine::Node*> possibleEmptyFoundation;
    std::optional<std::vector<Card*>> possibleWasteCards;
    std::optional<std::vector<Card*>> possibleStockCards;

    // Writes every list to the log under its heading.
    void DebugInfo() const;
};

}  // namespace klondike
