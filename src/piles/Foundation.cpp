/*
 * Decides whether a foundation takes a dropped card and, if so, scores it, counts the move and
 * lets DropZone::OnDrop set its return point. Pointer drops pass through ReceiveRuleDrop into the
 * Card overload, which tap-to-move calls directly. A rejected card changes neither score nor
 * return point.
 */
#include "piles/Foundation.h"
#include "piles/PileCards.h"

#include "cards/Card.h"
#include "cards/CardRules.h"
#include "common/Constants.h"
#include "piles/Tableau.h"
#include "piles/Waste.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "scoring/MatchStatistics.h"

namespace klondike {

using engine::Node;

void Foundation::OnDrop(const engine::PointerEventData& eventData) { ReceiveRuleDrop(eventData); }

void Foundation::OnDrop(Card* droppedCard) {
    // This also turns away null, so the code below can use droppedCard unchecked.
    if (!IsCardFromElsewhere(droppedCard)) return;
    // Another card is on its way onto the same top card: both would land there.
    if (IsExpectingCard()) return;
    bool fits = PileCards::IsEmpty(node()) ? TryPutDroppedCardOnEmptyStack(droppedCard)
                                          : TryPutDroppedCardOnLastCard(droppedCard);
    // Single cards only: a run never goes onto a foundation.
    if (!fits || droppedCard->node()->childCount() != 0) return;
    // Without statistics the card is still accepted, only unscored.
    if (auto* stats = MatchStatistics::instance) {
        stats->AddScore(CalculatePoints(droppedCard));
        stats->SetVegasScore(stats->vegasScore() + Constants::VEGAS_SCORE_PER_CARD);
        stats->SetMoves(stats->moves() + 1);
    }
    DropZone::OnDrop(droppedCard);
}

bool Foundation::TryPutDroppedCardOnLastCard(const Card* droppedCard) const {
    const Card* top = TopCard();
    return top && FitsOnFoundation(*top, *droppedCard);
}

bool Foundation::TryPutDroppedCardOnEmptyStack(const Card* droppedCard) const {
    return droppedCard->cardValue == Enums::CardValue::Ace;
}

int Foundation::CalculatePoints(const Card* droppedCard) const {
    // The source is the pile the card was lifted from; one that is neither waste nor tableau, such
    // as another foundation, earns 0.
    const Node* from = droppedCard->previousParent.Get();
    if (from && from->GetComponent<Waste>()) return Constants::WASTE2FOUNDATIONS_POINTS;
    if (from && from->GetComponent<Tableau>()) return Constants::TABLEAU2FOUNDATIONS_POINTS;
    return 0;
}

void Foundation::AssignNewChild(Node* child) { DropZone::AssignNewChild(child); }

bool Foundation::CheckIsFoundationComplete() const {
    // Only cards are counted, so an extra drop target among the children cannot complete the pile.
    return int(PileCards::Count(node())) == Constants::NUMBER_OF_FULL_COLOR_CARDS;
}

}  // namespace klondike
