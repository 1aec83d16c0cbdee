#pragma once
#include <glm/glm.hpp>

#include "cards/Parametres.h"

namespace klondike {

class Card;

// One card's recorded placement inside an undo snapshot.
class CardInfo {
public:
    CardInfo() = default;
    CardInfo(const Parametres& parametres, Card* card, bool onItsWay = false)
        : onItsWay(onItsWay),
          reversed(parametres.isReverse),
          pos(parametres.lastPosition),
          childOrder(parametres.lastChildOrder),
          parentTransform(parametres.lastParent),
          card(card),
          cardAbove(parametres.lastCardAbove) {}

    Card* GetCard() const { return card; }
    Card* GetCardAbove() const { return cardAbove.Get(); }
    bool GetReversed() const { return reversed; }
    glm::vec3 GetPos() const { return pos; }
    engine::Node* GetParent() const { return parentTransform.Get(); }
    int GetChildOrder() const { return childOrder; }
    // The card was on its way (flying, carried, turning, or lying in a pile
    // another card was on its way into) when the snapshot was taken, by work
    // begun before that move: its record is where it came from, not where that
    // work leaves it, so the undo of the move leaves it alone.
    bool IsOnItsWay() const { return onItsWay; }

private:
    bool onItsWay = false;
    bool reversed = false;
    glm::vec3 pos{0};
    int childOrder = 0;
    engine::Weak<engine::Node> parentTransform;
    Card* card = nullptr;
    engine::Weak<Card> cardAbove;
};

}  // namespace klondike
