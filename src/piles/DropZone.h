#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/EventHandlers.h"
#include "platform/GroupFader.h"
#include "platform/LayoutGroup.h"
#include "platform/Weak.h"

namespace klondike {

class Card;

// The common base of the piles cards are put onto (tableau, foundation,
// waste): drops, the next card's place, taking a landed card, the timed
// input lock and the extra drop target below the top card while dragging.
class DropZone : public engine::Component, public engine::IDropHandler {
public:
    virtual void AssignNewChild(engine::Node* child);
    void Awake() override;
    void OnDrop(const engine::PointerEventData& eventData) override;
    virtual void OnDrop(Card* card);

    // A card is on its way into this pile (Draggable::IsHeadingFor). Its
    // slot was reckoned from the pile's top card as it was then: until it
    // lands the pile takes no other card and gives up none.
    bool IsExpectingCard() const;

    float CalculateSpacing() const;
    glm::vec3 CalculatePosition(float height) const;

    bool OnMessage(const std::string& message, const engine::MessageArg& arg) override;

    engine::LayoutGroup* layoutGroup = nullptr;
    engine::GroupFader* canvasGroup = nullptr;
    engine::Weak<engine::Node> raycastHelper;

protected:
    // The dropped object's Card, or null.
    static Card* DroppedCard(const engine::PointerEventData& eventData);
    // The card's finger drag was refused at its begin, or already ended (a
    // tap-to-move that lifted the card meanwhile is not the finger's drag).
    static bool IsRefusedDrag(const Card* card);
    // The drop handler of the rule piles: every pile's extra drop target goes
    // first, so the rule reads this pile's real top card.
    void ReceiveRuleDrop(const engine::PointerEventData& eventData);
    // What every rule pile checks before its rule: there is a card (logged
    // when not), and it is not being put back on the pile it was lifted from,
    // which is no move at all (no points, no move counted).
    bool IsCardFromElsewhere(const Card* card) const;
    // The card on top of this pile, or null when it holds none.
    const Card* TopCard() const;
    void LockZone(float unlockTime);
    void UnlockZone();
    void RefreshZone();
    void ActivateExtraZone();
    void DeactivateExtraZone();
};

}  // namespace klondike
