/*
 * Finds a pile for a card and sends it there without a finger drag. TryAutoFitCard checks that the
 * card can be lifted, has GetPossibleCards refill the candidate lists, then runs the two searches,
 * which read those lists and are only as fresh as the last refill. The first search to find a pile
 * passes it to StartCardAutoFitAnimation, where the pile's own OnDrop applies its rule and
 * scoring.
 */
#include "piles/AutofitCard.h"
#include "piles/PileCards.h"

#include "cards/Card.h"
#include "cards/CardRules.h"
#include "motion/AnimationQueueController.h"
#include "piles/DropZone.h"
#include "piles/Foundation.h"
#include "piles/Tableau.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "table/BoardManager.h"

namespace klondike {

using engine::Node;

bool AutofitCard::TryAutoFitCard(Card* card) {
    if (!card || !CanLift(card)) return false;
    GetPossibleCards();
    // Foundations always come first.
    if (SearchInFoundation(card)) return true;
    return SearchInTableau(card);
}

bool AutofitCard::CanLift(const Card* card) const {
    const Node* pile = card->node()->parent();
    const DropZone* zone = pile ? pile->GetComponent<DropZone>() : nullptr;
    if (!zone || zone->IsExpectingCard()) return false;
    const AnimationQueueController* queue =
        BoardManager::instance ? BoardManager::instance->animationQueueController : nullptr;
    // Without a board the queue is looked up in the scene; if there is none at all, nothing blocks
    // the lift.
    if (!queue && card->scene()) queue = card->scene()->FindObjectOfType<AnimationQueueController>();
    return !(queue && queue->IsCurrentActionUndoOrGetCard());
}

void AutofitCard::GetPossibleCards() {
    possibleEmptyTableau.clear();
    possibleEmptyFoundation.clear();
    possibleOnTopCardsTableau_.clear();
    possibleCardsFoundation_.clear();
    auto* board = BoardManager::instance;
    // The lists are already empty here, so without a board both searches find nothing.
    if (!board) return;
    possibleOnTopCardsTableau_ = board->GetOnTopTableauCards(possibleEmptyTableau);
    possibleCardsFoundation_ = board->GetFoundationCards(possibleEmptyFoundation);
}

// Single cards only: the card must be on top and carry nothing.
bool AutofitCard::SearchInFoundation(Card* card) {
    Node* self = card->node();
    if (!self->parent() || !PileCards::IsTop(*card)) return false;
    Node* destination = nullptr;
    // An Ace needs an empty pile and any other card a fitting top card, so the two cases search
    // different lists.
    if (card->cardValue == Enums::CardValue::Ace) {
        // An Ace already flying to the first empty foundation takes it.
        for (Node* empty : possibleEmptyFoundation) {
            if (IsFree(empty)) {
                destination = empty;
                break;
            }
        }
        if (!destination) return false;
    } else {
        if (self->childCount() > 0) return false;
        for (Card* top : possibleCardsFoundation_) {
            if (top && FitsOnFoundation(*top, *card) && IsFree(top->node()->parent())) {
                destination = top->node()->parent();
                break;
            }
        }
        if (!destination) return false;
    }
    StartCardAutoFitAnimation(card, destination);
    return true;
}

// A card in the middle of a column goes with the cards lying on it.
bool AutofitCard::SearchInTableau(Card* card) {
    Node* ownPile = card->node()->parent();
    Node* destination = nullptr;
    if (card->cardValue != Enums::CardValue::King) {
        for (Card* top : possibleOnTopCardsTableau_) {
            // A top card that itself carries cards is not the end of its column, so nothing can be
            // laid on it.
            if (!top || top->node()->childCount() > 0) continue;
            Node* pile = top->node()->parent();
            // IsFree comes last because it looks through every card in the scene.
            if (FitsOnTableau(*top, *card) && pile != ownPile && IsFree(pile)) {
                destination = pile;
                break;
            }
        }
    } else {
        // A King that already heads a column stays.
        if (IsCardTableauParented(card) && card->node()->GetSiblingIndex() == 0) return false;
        // For a King only empty columns count; the top cards of the others are not looked at.
        for (Node* pile : possibleEmptyTableau) {
            if (pile && pile != ownPile && IsFree(pile)) {
                destination = pile;
                break;
            }
        }
    }
    if (!destination) return false;
    StartCardAutoFitAnimation(card, destination);
    return true;
}

bool AutofitCard::IsFree(const Node* pile) {
    // A null pile, or a node without a DropZone, counts as not free.
    const DropZone* zone = pile ? pile->GetComponent<DropZone>() : nullptr;
    return zone && !zone->IsExpectingCard();
}

bool AutofitCard::IsCardTableauParented(const Card* card) const {
    const Node* pile = card->node()->parent();
    return pile && pile->GetComponent<Tableau>();
}

// The same road as a drag: lift, drop on the chosen pile, fly.
void AutofitCard::StartCardAutoFitAnimation(Card* card, Node* zoneParent) {
    engine::Log::Info("StartCardAutoFitAnimation :" + zoneParent->name());
    // OnDrop(Card*) does not repeat the refused-drag test of the pointer overload, so CanLift must
    // have passed before this point.
    card->BeginDrag(nullptr);
    if (auto* tableau = zoneParent->GetComponent<Tableau>()) {
        // An accepted drop sets the card's return point, so it has to come before StartAutoFit.
        tableau->OnDrop(card);
        card->StartAutoFit();
    } else if (auto* foundation = zoneParent->GetComponent<Foundation>()) {
        foundation->OnDrop(card);
        card->StartAutoFit();
    } else {
        // A pile of neither kind gets no drop; the drag begun above is still ended.
        card->EndDrag(nullptr);
    }
}

}  // namespace klondike
