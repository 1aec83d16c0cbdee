/*
 * Decides whether a dropped card may join a column and, if it may, scores the move before
 * DropZone::OnDrop takes the card. A King is accepted on an empty column; otherwise the card must
 * fit the top one. A drop refused at any check changes neither score nor move count.
 */
#include "piles/Tableau.h"

#include "cards/Card.h"
#include "cards/CardRules.h"
#include "common/Constants.h"
#include "piles/Foundation.h"
#include "piles/PileCards.h"
#include "piles/Waste.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "scoring/MatchStatistics.h"

namespace klondike {

using engine::Node;

void Tableau::OnDrop(const engine::PointerEventData& eventData) { ReceiveRuleDrop(eventData); }

void Tableau::OnDrop(Card* droppedCard) {
    if (!IsCardFromElsewhere(droppedCard)) return;
    // Another card is on its way onto the same top card: both would land there.
    if (IsExpectingCard()) return;
    bool fits = PileCards::IsEmpty(node()) ? TryPutDroppedCardOnEmptyStack(droppedCard)
                                          : TryPutDroppedCardOnLastCard(droppedCard);
    if (!fits) return;
    // Called once per accepted drop and after every check, because it also lowers the Vegas score
    // for a card taken off a foundation.
    int points = CalculatePoints(droppedCard);
    if (auto* stats = MatchStatistics::instance) {
        stats->AddScore(points);
        stats->SetMoves(stats->moves() + 1);
    }
    DropZone::OnDrop(droppedCard);
}

// Only the dropped card itself is compared; the run it carries follows it.
bool Tableau::TryPutDroppedCardOnLastCard(const Card* droppedCard) const {
    const Card* top = TopCard();
    return top && FitsOnTableau(*top, *droppedCard);
}

bool Tableau::TryPutDroppedCardOnEmptyStack(const Card* droppedCard) const {
    return droppedCard->cardValue == Enums::CardValue::King;
}

// The pile the card came from sets the points, told by the component on its previous parent; any
// origin but waste or foundation gives 0. With no previous parent the error is logged and 0
// returned, so the move still counts and goes ahead.
int Tableau::CalculatePoints(Card* droppedCard) {
    Node* from = droppedCard->previousParent.Get();
    if (!from) {
        engine::Log::Error("CalculatePoints - Previous parent is empty " + node()->name() + " : " +
                           droppedCard->node()->name());
        return 0;
    }
    if (from->GetComponent<Waste>()) return Constants::WASTE2TABLEAU_POINTS;
    if (from->GetComponent<Foundation>()) {
        if (auto* stats = MatchStatistics::instance)
            stats->SetVegasScore(stats->vegasScore() - Constants::VEGAS_SCORE_PER_CARD);
        return Constants::FOUNDATION2TABLEAU_POINTS;
    }
    return 0;
}

// One reversed card makes the answer false; a column without cards gives true.
bool Tableau::CheckIfTableauHasAllCardExposed() const {
    for (const Card* card : node()->GetComponentsInChildren<Card>(true))
        if (card->isReversed()) return false;
    return true;
}

}  // namespace klondike
