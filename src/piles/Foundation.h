#pragma once
#include "piles/DropZone.h"

namespace klondike {

// A foundation: one suit from Ace to King, single cards only.
class Foundation : public DropZone {
public:
    void OnDrop(const engine::PointerEventData& eventData) override;
    void OnDrop(Card* droppedCard) override;
    bool TryPutDroppedCardOnLastCard(const Card* droppedCard) const;
    bool TryPutDroppedCardOnEmptyStack(const Card* droppedCard) const;
    int CalculatePoints(const Card* droppedCard) const;
    void AssignNewChild(engine::Node* child) override;
    bool CheckIsFoundationComplete() const;
};

}  // namespace klondike
