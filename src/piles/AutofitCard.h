#pragma once
#include <vector>

#include "platform/Node.h"

namespace klondike {

class Card;

// The tap-to-move search: foundations first, then the first fitting column
// in pile order; the chosen pile receives the card as a drop.
class AutofitCard {
public:
    bool TryAutoFitCard(Card* card);
    void GetPossibleCards();
    bool SearchInFoundation(Card* card);
    bool SearchInTableau(Card* card);
    bool IsCardTableauParented(const Card* card) const;
    void StartCardAutoFitAnimation(Card* card, engine::Node* zoneParent);

    const std::vector<Card*>& possibleCardsFoundation() const { return possibleCardsFoundation_; }
    const std::vector<Card*>& possibleOnTopCardsTableau() const { return possibleOnTopCardsTableau_; }
    std::vector<engine::Node*> possibleEmptyTableau;
    std::vector<engine::Node*> possibleEmptyFoundation;

private:
    // The card's drag would be accepted: it rests in a pile no card is on its
    // way into, and no stock draw or undo runs. A refused drag must not reach
    // the pile's rule.
    bool CanLift(const Card* card) const;
    // A pile no card is on its way into (DropZone::IsExpectingCard).
    static bool IsFree(const engine::Node* pile);
    std::vector<Card*> possibleCardsFoundation_;
    std::vector<Card*> possibleOnTopCardsTableau_;
};

}  // namespace klondike
