#include "table/BoardManager.h"

#include <algorithm>
#include <random>

#include "cards/Card.h"
#include "common/Constants.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "screen/SoundManager.h"

// The winning deal's arrangement: which card goes to which pile so that the
// deal can be won. The deal routine (BoardManager.cpp) lays them out.

namespace klondike {

int BoardManager::ArrangeCardValues::Compare(const Card* x, const Card* y) {
    if (!x || !y) return int(bool(x)) - int(bool(y));
    if (x->cardColor != y->cardColor) return x->cardColor < y->cardColor ? -1 : 1;
    if (x->cardValue != y->cardValue) return x->cardValue < y->cardValue ? -1 : 1;
    return 0;
}

void BoardManager::initializeData() {
    topCardindex.fill(Constants::CARDS_IN_COLOR);
    for (auto& pile : sCardsPool) pile.clear();
    SUIT = {1, 2, 3, 4};
    PILE = {4, 5, 6, 7};
}

int BoardManager::getTopCardIndex(int suit) {
    // An exhausted suit is treated like an unknown one: the assignment never
    // asks for it (the suit has left SUIT), and a negative position would be
    // read out of the pool.
    if (suit < 1 || suit > Constants::CARDS_COLORS || topCardindex[size_t(suit - 1)] <= 0) return 0;
    int& left = topCardindex[size_t(suit - 1)];
    int position = Constants::CARDS_IN_COLOR * (suit - 1) + left - 1;
    if (--left == 0) SUIT.erase(std::remove(SUIT.begin(), SUIT.end(), suit), SUIT.end());
    return position;
}

void BoardManager::AssignSolvableCards() {
    if (!HasFullDeck()) return;
    bool isPileAdded = false;
    std::mt19937 generator = engine::Random::ClockSeeded();
    auto next = [&generator](size_t n) { return size_t(engine::UniformInt(generator, 0, n - 1)); };
    for (int counter = 1; counter <= Constants::CARDS_IN_DECK; ++counter) {
        if (PILE.empty() || SUIT.empty()) break;
        // One sound per assignment step.
        if (SoundManager::instance) SoundManager::instance->PlayPickCardSound();
        // Pile first, then suit.
        int c = PILE[next(PILE.size())];
        int suit = SUIT[next(SUIT.size())];
        auto& pile = sCardsPool[size_t(c)];
        // The suit's highest card not yet handed out.
        if (c == kStockPile || int(pile.size()) < c + 1) pile.push_back(cardsPool[size_t(getTopCardIndex(suit))]);
        // A full pile takes no more.
        int capacity = c == kStockPile ? kStockSize : c + 1;
        if (int(pile.size()) == capacity) PILE.erase(std::remove(PILE.begin(), PILE.end(), c), PILE.end());
        // The short columns open only once the long ones and the stock are full.
        if (!isPileAdded && PILE.empty()) {
            engine::Log::Info("New Piles Added");
            PILE.insert(PILE.end(), {0, 1, 2, 3});
            isPileAdded = true;
        }
        // Everything handed out.
        if (PILE.empty()) break;
    }
}

}  // namespace klondike
