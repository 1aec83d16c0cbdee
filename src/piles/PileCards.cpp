/*
 * Filters a pile's direct children, in order, down to live cards. Of, Top and Bottom share the
 * CardOf test and the other queries build on them, so all agree on what a card is.
 */
#include "piles/PileCards.h"

#include "cards/Card.h"

namespace klondike {

namespace {

Card* CardOf(const engine::Node& node) { return node.IsDestroyed() ? nullptr : node.GetComponent<Card>(); }

}  // namespace

std::vector<Card*> PileCards::Of(const engine::Node* pile) {
    std::vector<Card*> cards;
    if (!pile) return cards;
    for (const auto& child : pile->children())
        if (Card* card = CardOf(*child)) cards.push_back(card);
    return cards;
}

size_t PileCards::Count(const engine::Node* pile) { return Of(pile).size(); }

Card* PileCards::Top(const engine::Node* pile) {
    if (!pile) return nullptr;
    const auto& children = pile->children();
    // Searched from the back: children card, card, drop target give the second card.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Card* card = CardOf(**it)) return card;
    return nullptr;
}

Card* PileCards::Bottom(const engine::Node* pile) {
    if (!pile) return nullptr;
    for (const auto& child : pile->children())
        if (Card* card = CardOf(*child)) return card;
    return nullptr;
}

// A card without a parent is never on top, since Top(null) is null.
bool PileCards::IsTop(const Card& card) { return Top(card.node()->parent()) == &card; }

}  // namespace klondike
