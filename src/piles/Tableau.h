#pragma once
#include "piles/DropZone.h"

namespace klondike {

// A tableau column: descending ranks of alternating colours, Kings on empty columns.
class Tableau : public DropZone {
public:
    void OnDrop(const engine::PointerEventData& eventData) override;
    void OnDrop(Card* droppedCard) override;
    bool TryPutDroppedCardOnLastCard(const Card* droppedCard) const;
    bool TryPutDroppedCardOnEmptyStack(const Card* droppedCard) const;
    int CalculatePoints(Card* droppedCard);
    bool CheckIfTableauHasAllCardExposed() const;
};

}  // namespace klondike
