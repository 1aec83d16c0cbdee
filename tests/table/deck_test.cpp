/*
 * Checks the rules for judging, shuffling and arranging a deck directly on BoardManager, without a
 * scene or frames. Deck owns 52 card nodes; Layout turns a few chosen cards into a full dealt
 * order of ids, and Pool or Cards turns ids into the node or card pointers the board works on.
 * Those pointers are borrowed, so the Deck has to outlive the boards that use it. Tests that draw
 * random numbers set a run seed first and clear it at the end, because the seed is shared by the
 * whole process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "common/Constants.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "table/BoardManager.h"

using klondike::BoardManager;
using klondike::Card;
using klondike::Constants;
using klondike::Enums;

namespace {
constexpr int C = 0, D = 1, H = 2, S = 3;  // suit numbers
// The inverse of the split in Deck's constructor: Id(D, 1) is 13 and Id(S, 13) is 51. Ranks start
// at 1.
int Id(int suit, int rank) { return 13 * suit + rank - 1; }

// The 52 cards as detached nodes, by cardID; no scene is needed for the deck
// rules, the shuffle and the winning deal's assignment.
struct Deck {
    // Index, cardID and sorted position are the same number. Card 25 gets colour 25 / 13 = 1 and
    // value 25 % 13 + 1 = 13, the king of diamonds.
    Deck() {
        for (int i = 0; i < 52; ++i) {
            auto node = std::make_unique<engine::Node>("card" + std::to_string(i));
            Card* card = node->AddComponent<Card>();
            card->cardID = i;
            card->cardColor = Enums::CardColor(i / 13);
            card->cardValue = Enums::CardValue(i % 13 + 1);
            cards.push_back(card);
            // Moving the unique_ptr hands over ownership but leaves the node where it is on the
            // heap, so the Card pointer stored just before stays valid.
            nodes.push_back(std::move(node));
        }
    }
    std::vector<engine::Node*> Pool(const std::vector<int>& ids) const {
        std::vector<engine::Node*> pool;
        for (int id : ids) pool.push_back(nodes[size_t(id)].get());
        return pool;
    }
    std::vector<Card*> Cards(const std::vector<int>& ids) const {
        std::vector<Card*> out;
        for (int id : ids) out.push_back(cards[size_t(id)]);
        return out;
    }
    // Owns the nodes, and through them the cards that the other vector points at.
    std::vector<std::unique_ptr<engine::Node>> nodes;
    std::vector<Card*> cards;
};

// Positions count through the dealt order from 0. Layout needs exactly seven of those below 28 to
// be face up, matching its seven face-up cards.
bool IsFaceUpPosition(int p) {
    const auto& up = Constants::availableCardsIndexes;
    return std::find(up.begin(), up.end(), p) != up.end();
}

// A dealt order from the seven face-up cards, the cards that must lie in the
// stock and the cards that must lie face down; the rest fills the stock, then
// the face-down places, in cardID order.
std::vector<int> Layout(const std::vector<int>& faceUp, const std::vector<int>& inStock, const std::vector<int>& faceDown) {
    std::vector<int> order(52, -1);
    std::set<int> used(faceUp.begin(), faceUp.end());
    used.insert(inStock.begin(), inStock.end());
    used.insert(faceDown.begin(), faceDown.end());
    std::vector<int> stock = inStock, down = faceDown;
    // Cards not named by the caller fill the stock up to 24 and then go face down. With seven face
    // up and eight forced down, 37 are left: 24 go to the stock and 13 join the eight to make 21.
    for (int id = 0; id < 52; ++id) {
        if (used.count(id)) continue;
        (stock.size() < 24 ? stock : down).push_back(id);
    }
    // These sizes also catch a card named in two lists: it would be counted twice and push the
    // total above 52.
    EXPECT_EQ(faceUp.size(), 7u);
    EXPECT_EQ(stock.size(), 24u);
    EXPECT_EQ(down.size(), 21u);
    size_t u = 0, d = 0;
    // Two cursors run side by side, so the face-up cards keep the caller's order, first column
    // first, whatever lies between them.
    for (int p = 0; p < 28; ++p) order[size_t(p)] = IsFaceUpPosition(p) ? faceUp[u++] : down[d++];
    for (int p = 28; p < 52; ++p) order[size_t(p)] = stock[size_t(p - 28)];
    return order;
}

// Twos and three kings face up; every ace and queen face down: nothing to play.
const std::vector<int> kStuckFaceUp{Id(C, 2), Id(D, 2), Id(H, 2), Id(S, 2), Id(D, 13), Id(H, 13), Id(S, 13)};
const std::vector<int> kAcesAndQueens{Id(C, 1), Id(D, 1), Id(H, 1), Id(S, 1),
                                      Id(C, 12), Id(D, 12), Id(H, 12), Id(S, 12)};

// Works on its own copy, so the shared constant list stays whole for the other cases.
std::vector<int> Without(std::vector<int> ids, int id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    return ids;
}
}  // namespace

TEST(DeckRulesTest, PlayabilityLooksOnlyAtFaceUpAndStockCards) {
    Deck deck;
    // The ace and move answers are separate because they can differ. A black queen in the stock
    // gives a move without an ace. A black ace over black twos gives an ace without a move, and
    // there the red twos must lie face down, since in the stock they would fit the black threes.
    const struct {
        const char* what;
        std::vector<int> faceUp, inStock, faceDown;
        bool ace, move;
    } cases[] = {
        {"aces and queens face down, nothing fits", kStuckFaceUp, {}, kAcesAndQueens, false, false},
        // An available ace also fits on a face-up two of the other colour.
        {"an ace in the stock", kStuckFaceUp, {Id(H, 1)}, Without(kAcesAndQueens, Id(H, 1)), true, true},
        {"a black ace in the stock with only black twos face up",
         {Id(C, 2), Id(S, 2), Id(C, 3), Id(S, 3), Id(D, 13), Id(H, 13), Id(S, 13)}, {Id(C, 1)},
         {Id(D, 1), Id(H, 1), Id(S, 1), Id(D, 2), Id(H, 2), Id(C, 12), Id(D, 12), Id(H, 12), Id(S, 12)}, true, false},
        {"a black queen in the stock fits on a red king", kStuckFaceUp, {Id(C, 12)},
         Without(kAcesAndQueens, Id(C, 12)), false, true},
        {"a red queen in the stock fits on the black king", kStuckFaceUp, {Id(D, 12)},
         Without(kAcesAndQueens, Id(D, 12)), false, true},
        {"an ace face up", {Id(C, 1), Id(D, 2), Id(H, 2), Id(S, 2), Id(D, 13), Id(H, 13), Id(S, 13)}, {Id(C, 2)},
         Without(kAcesAndQueens, Id(C, 1)), true, true},
        {"a face-up queen fits on a face-up king", {Id(C, 12), Id(D, 2), Id(H, 2), Id(S, 2), Id(D, 13), Id(H, 13),
         Id(S, 13)}, {Id(C, 2)}, Without(kAcesAndQueens, Id(C, 12)), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> order = Layout(c.faceUp, c.inStock, c.faceDown);
        std::vector<Card*> cards = deck.Cards(order);
        EXPECT_EQ(BoardManager::ThereIsAnyAceAvailable(cards), c.ace);
        EXPECT_EQ(BoardManager::ThereIsAnyMovePossible(cards), c.move);

        // The board's own answer must be true when either static check is, on the same order given
        // as nodes.
        BoardManager board;
        board.cardsPool = deck.Pool(order);
        EXPECT_EQ(board.CheckIfGameIsPossibleToPlay(), c.ace || c.move);
    }
}

TEST(DeckRulesTest, FitMeansOtherColourAndExactlyOneRankLower) {
    Deck deck;
    // Eight of hearts face up in the first column; the other face-up places hold
    // cards nothing in this table fits on.
    std::vector<int> order = Layout({Id(H, 8), Id(C, 2), Id(D, 2), Id(H, 2), Id(S, 2), Id(C, 1), Id(D, 1)}, {}, {});
    std::vector<Card*> cards = deck.Cards(order);
    // Against the red eight, both black sevens fit. The red sevens fail on colour, and the spades
    // six, nine and eight fail on rank: two lower, one higher and equal.
    const struct {
        int card;
        bool fits;
    } cases[] = {{Id(S, 7), true}, {Id(C, 7), true}, {Id(D, 7), false}, {Id(H, 7), false},
                 {Id(S, 6), false}, {Id(S, 9), false}, {Id(S, 8), false}};
    for (const auto& c : cases)
        EXPECT_EQ(BoardManager::CheckIfCardFitToAnyAvailablePlace(deck.cards[size_t(c.card)], cards), c.fits)
            << "cardID " << c.card;
    EXPECT_FALSE(BoardManager::CheckIfCardFitToAnyAvailablePlace(nullptr, cards));
}

TEST(DeckRulesTest, ShufflePassIsOneCycleThroughAllPositions) {
    Deck deck;
    std::vector<int> ids(52);
    for (int i = 0; i < 52; ++i) ids[size_t(i)] = i;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::SetRunSeed(seed);
        // The pool starts in id order, so position p holds card p before the shuffle and a card's
        // new position describes its whole move.
        BoardManager board;
        board.cardsPool = deck.Pool(ids);
        board.ShuffleCards();
        ASSERT_EQ(board.cardsPool.size(), 52u);
        // where[id] = the position card id moved to; following it from 0 must
        // visit every position once (a single 52-cycle, so no card stays put).
        std::vector<int> where(52, -1);
        for (int p = 0; p < 52; ++p) where[size_t(board.cardsPool[size_t(p)]->GetComponent<Card>()->cardID)] = p;
        // Must stop the test on failure: a -1 left in the table would become a huge index when the
        // cycle is followed.
        ASSERT_TRUE(std::find(where.begin(), where.end(), -1) == where.end()) << "every card is still there";
        int length = 0, at = 0;
        // Three cards with where = {1, 2, 0} go 0, 1, 2, 0 and give length 3. If card 0 had stayed
        // put, the length would be 1, and two separate cycles would also come back to 0 too early.
        do {
            at = where[size_t(at)];
            ++length;
        } while (at != 0 && length <= 52);
        EXPECT_EQ(length, 52);
        EXPECT_TRUE(board.CheckIfGameIsPossibleToPlay());
    }
    engine::Random::ClearRunSeed();
}

TEST(DeckRulesTest, SortingForTheWinningDealGivesCardIdOrder) {
    Deck deck;
    // The king of clubs has id 12 and the ace of diamonds 13, so the result is negative although
    // the king has the higher rank.
    EXPECT_LT(BoardManager::ArrangeCardValues::Compare(deck.cards[size_t(Id(C, 13))], deck.cards[size_t(Id(D, 1))]), 0)
        << "suit decides before rank";
    EXPECT_GT(BoardManager::ArrangeCardValues::Compare(deck.cards[size_t(Id(H, 5))], deck.cards[size_t(Id(H, 4))]), 0);
    EXPECT_EQ(BoardManager::ArrangeCardValues::Compare(deck.cards[3], deck.cards[3]), 0);
}

TEST(WinningDealTest, TopCardIndexCountsEachSuitDownFromItsKing) {
    BoardManager board;
    board.initializeData();
    EXPECT_EQ(board.PILE, (std::vector<int>{4, 5, 6, 7}));
    std::vector<int> clubs;
    for (int i = 0; i < 13; ++i) {
        // Suits are numbered from 1 here, so 1 means clubs, unlike C above. The suit leaves SUIT
        // with its thirteenth draw, not before.
        EXPECT_EQ(board.SUIT.front(), 1) << "clubs stay until their last card";
        clubs.push_back(board.getTopCardIndex(1));
    }
    EXPECT_EQ(clubs, (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(board.SUIT, (std::vector<int>{2, 3, 4}));
    // Each suit has its own counter starting at 13. The first draw from suit 4 gives 3 * 13 + 12 =
    // 51, and from suit 2 gives 13 + 12 = 25.
    EXPECT_EQ(board.getTopCardIndex(4), 51);
    EXPECT_EQ(board.getTopCardIndex(2), 25);

    // Unknown or used-up suits change nothing.
    auto before = board.topCardindex;
    // A refused suit returns 0, which is also the index of the ace of clubs, so the result alone
    // does not show a refusal. The checks that the counters and SUIT are unchanged do.
    for (int suit : {0, 5, -1, 1}) EXPECT_EQ(board.getTopCardIndex(suit), 0) << suit;
    EXPECT_EQ(board.topCardindex, before);
    EXPECT_EQ(board.SUIT, (std::vector<int>{2, 3, 4}));

    board.initializeData();
    EXPECT_EQ(board.SUIT, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(board.topCardindex, (std::array<int, 4>{13, 13, 13, 13}));
}

namespace {
int RankOf(const engine::Node* n) { return int(n->GetComponent<Card>()->cardValue); }
int SuitOf(const engine::Node* n) { return int(n->GetComponent<Card>()->cardColor); }
}  // namespace

TEST(WinningDealTest, AssignmentPutsHighCardsDeepAndLowCardsInTheShortColumns) {
    Deck deck;
    std::vector<int> sorted(52);
    for (int i = 0; i < 52; ++i) sorted[size_t(i)] = i;
    std::vector<std::vector<engine::Node*>> firstArrangement;
    for (std::uint64_t seed : {3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        engine::Random::SetRunSeed(seed);
        engine::Log::Clear();
        BoardManager board;
        // The pool has to be in id order first, so that position and cardID agree, and
        // initializeData has to fill PILE and SUIT, which the assignment then uses up.
        board.cardsPool = deck.Pool(sorted);
        board.initializeData();
        board.AssignSolvableCards();

        EXPECT_EQ(engine::Log::Count("New Piles Added"), 1);
        EXPECT_TRUE(board.PILE.empty());
        EXPECT_TRUE(board.SUIT.empty());
        std::set<const engine::Node*> all;
        for (int k = 0; k < 7; ++k) EXPECT_EQ(board.sCardsPool[size_t(k)].size(), size_t(k + 1)) << "column " << k;
        EXPECT_EQ(board.sCardsPool[7].size(), 24u);
        // The piles hold 28 + 24 = 52 entries, and the set drops repeats, so a size of 52 means
        // that no card was placed twice.
        for (const auto& pile : board.sCardsPool) all.insert(pile.begin(), pile.end());
        EXPECT_EQ(all.size(), 52u) << "every card once";

        // Within a pile, each suit descends in assignment order.
        for (const auto& pile : board.sCardsPool) {
            // 14 lies above the king, so the first card of a suit in a pile passes whatever its
            // rank.
            std::array<int, 4> lastRank{14, 14, 14, 14};
            for (const engine::Node* n : pile) {
                EXPECT_LT(RankOf(n), lastRank[size_t(SuitOf(n))]);
                lastRank[size_t(SuitOf(n))] = RankOf(n);
            }
        }
        // The short columns take the last ten cards: per suit, below everything dealt deep.
        std::array<int, 4> lowestDeep{14, 14, 14, 14}, highestShort{0, 0, 0, 0};
        // Piles 0 to 3 are the short columns with 1 + 2 + 3 + 4 = 10 cards; piles 4 to 7 hold the
        // other 42. The reference picks one bound per suit: the highest rank on the short side or
        // the lowest on the deep side.
        for (int k = 0; k < 8; ++k)
            for (const engine::Node* n : board.sCardsPool[size_t(k)]) {
                auto& bound = k < 4 ? highestShort[size_t(SuitOf(n))] : lowestDeep[size_t(SuitOf(n))];
                bound = k < 4 ? std::max(bound, RankOf(n)) : std::min(bound, RankOf(n));
            }
        // The starting values 0 and 14 let a suit pass when it is missing from one side.
        for (int s = 0; s < 4; ++s) EXPECT_LT(highestShort[size_t(s)], lowestDeep[size_t(s)]) << "suit " << s;

        std::vector<engine::Node*> arrangement;
        for (const auto& pile : board.sCardsPool) arrangement.insert(arrangement.end(), pile.begin(), pile.end());
        // The first seed's arrangement is the reference for the later ones. Comparing pointers
        // works because the Deck outlives the loop.
        if (firstArrangement.empty()) firstArrangement.push_back(arrangement);
        else EXPECT_NE(arrangement, firstArrangement.front()) << "another draw, another arrangement";
    }
    engine::Random::ClearRunSeed();
}
