#include <gtest/gtest.h>

#include <set>

#include "assist/HintManager.h"
#include "support/DealtTableFixture.h"

using klondike::BoardManager;


namespace {
std::vector<const klondike::Card*> CardsIn(const engine::Node* pile) {
    std::vector<const klondike::Card*> cards;
    for (const auto& child : pile->children())
        if (auto* card = child->GetComponent<klondike::Card>()) cards.push_back(card);
    return cards;
}
}  // namespace

class DealSceneTest : public DealtTableFixture {
protected:
    // The table as the dealt order says it must be: column i holds the next
    // i + 1 positions bottom first, the stock the rest with the last dealt first.
    void ExpectDealtAs(const std::vector<int>& order) {
        size_t index = 0;
        for (int i = 0; i < 7; ++i) {
            auto column = CardsIn(board->tableaus[size_t(i)]->node());
            ASSERT_EQ(column.size(), size_t(i + 1)) << "column " << i;
            for (int j = 0; j <= i; ++j) {
                EXPECT_EQ(column[size_t(j)]->cardID, order[index++]) << "column " << i << " row " << j;
                EXPECT_EQ(column[size_t(j)]->isReversed(), j != i) << "column " << i << " row " << j;
            }
        }
        auto stock = CardsIn(board->stock->node());
        ASSERT_EQ(stock.size(), 24u);
        for (size_t k = 0; k < 24; ++k) {
            EXPECT_EQ(stock[k]->cardID, order[51 - k]) << "stock child " << k;
            EXPECT_TRUE(stock[k]->isReversed());
        }
    }
    std::vector<int> PoolOrder() const {
        std::vector<int> ids;
        for (engine::Node* n : board->cardsPool) ids.push_back(n->GetComponent<klondike::Card>()->cardID);
        return ids;
    }
    size_t TableauCount() const {
        size_t n = 0;
        for (auto* t : board->tableaus) n += CardsIn(t->node()).size();
        return n;
    }
};

TEST_F(DealSceneTest, RandomDealLocksTheTableUntilItsLastTableauCardLands) {
    StartDealing();

    bool sawLocked = false;
    for (int frame = 0; frame < 120 && TableauCount() < 28; ++frame) {
        Step();
        if (TableauCount() < 28) {
            EXPECT_TRUE(board->IsBoardLocked()) << "frame " << frame;
            sawLocked = sawLocked || board->IsBoardLocked();
        }
    }
    EXPECT_TRUE(sawLocked);
    Step(2);  // the 28th card's landing ends one frame after it arrives
    EXPECT_FALSE(board->IsBoardLocked()) << "open for play while the stock is still being dealt";
    EXPECT_TRUE(board->IsDealing());

    SettleOrFail();
    EXPECT_FALSE(board->IsDealing());
    EXPECT_FALSE(board->IsBoardLocked());
    EXPECT_EQ(saves->SaveCount(), 0u);
    EXPECT_TRUE(board->animationQueueController->IsIdle());
    EXPECT_EQ(engine::Log::Count("Dealing Wiht Random Deal Algorithm"), 1);
    ExpectDealtAs(PoolOrder());
    EXPECT_TRUE(board->CheckIfGameIsPossibleToPlay());
}

TEST_F(DealSceneTest, GivenOrderIsDealtOnceAndReplayRepeatsTheLastOrder) {
    std::vector<int> order = Order({{0, Id(H, 9)}, {27, Id(S, 13)}, {51, Id(D, 1)}, {28, Id(C, 5)}});
    StartDealt(order);
    ExpectDealtAs(order);
    EXPECT_TRUE(BoardManager::presetDeckOrder.empty());

    board->Replay();
    SettleOrFail();
    ExpectDealtAs(order);

    board->NewGame();
    SettleOrFail();
    std::vector<int> shuffled = PoolOrder();
    EXPECT_NE(shuffled, order) << "a new game shuffles";
    ExpectDealtAs(shuffled);

    board->Replay();
    SettleOrFail();
    ExpectDealtAs(shuffled);
    EXPECT_EQ(engine::Log::Count("Dealing Wiht Random Deal Algorithm"), 4);
}

TEST_F(DealSceneTest, WinningDealOnTheTableAndAReplayAfterItDealsTheSortedPool) {
    StartDealt();
    BoardManager::isWinningDeal = true;
    engine::Log::Clear();
    board->NewGame();
    SettleOrFail();
    EXPECT_EQ(engine::Log::Count("Dealing Wiht Winning Deal Algorithm"), 1);
    EXPECT_EQ(engine::Log::Count("New Piles Added"), 1);
    for (int i = 0; i < 7; ++i) {
        auto column = CardsIn(board->tableaus[size_t(i)]->node());
        ASSERT_EQ(column.size(), size_t(i + 1));
        for (int j = 0; j <= i; ++j) {
            EXPECT_EQ(column[size_t(j)]->node(), board->sCardsPool[size_t(i)][size_t(j)]);
            EXPECT_EQ(column[size_t(j)]->isReversed(), j != i);
            for (int k = 0; k < j; ++k) {  // one suit descends from bottom to top
                if (column[size_t(k)]->cardColor == column[size_t(j)]->cardColor) {
                    EXPECT_GT(column[size_t(k)]->cardValue, column[size_t(j)]->cardValue);
                }
            }
        }
    }
    EXPECT_EQ(CardsIn(board->stock->node()).size(), 24u);
    EXPECT_FALSE(board->IsBoardLocked());
    EXPECT_EQ(saves->SaveCount(), 0u);

    // The winning deal left the pool sorted; a replay by random deal deals it as it is.
    BoardManager::isWinningDeal = false;
    board->Replay();
    SettleOrFail();
    std::vector<int> sorted(52);
    for (int i = 0; i < 52; ++i) sorted[size_t(i)] = i;
    EXPECT_EQ(PoolOrder(), sorted);
    ExpectDealtAs(sorted);
}

TEST_F(DealSceneTest, NewGameDuringADealStopsTheEarlierDeal) {
    StartDealing();
    Step(15);
    ASSERT_TRUE(board->IsDealing());
    ASSERT_GT(TableauCount(), 0u);
    board->NewGame();
    SettleOrFail();
    EXPECT_EQ(engine::Log::Count("Dealing Wiht Random Deal Algorithm"), 2);
    ExpectDealtAs(PoolOrder());
    EXPECT_FALSE(board->IsBoardLocked());
    EXPECT_EQ(saves->SaveCount(), 0u);
}

TEST_F(DealSceneTest, UndoAndHintPressedWhileANewDealFliesWaitForItsTableau) {
    StartDealt();
    TapStock();  // a move, so the earlier deal leaves a snapshot behind
    SettleOrFail();
    ASSERT_EQ(saves->SaveCount(), 1u);

    for (const char* control : {"UndoBtn", "HintBtn"}) {
        SCOPED_TRACE(control);
        ASSERT_TRUE(Press("NewGameBtn"));
        Step(3);
        engine::Log::Clear();
        ASSERT_TRUE(Press(control));
        // Neither request may run while the tableau is dealt: the undo would send
        // the new deal's cards to the earlier deal's piles, the hint would open
        // the table under cards still in the air.
        for (int frame = 0; frame < 120 && TableauCount() < 28; ++frame) {
            EXPECT_TRUE(board->IsBoardLocked()) << "frame " << frame;
            EXPECT_EQ(engine::Log::Count("No moves to undo"), 0) << "frame " << frame;
            EXPECT_FALSE(klondike::HintManager::instance->isInHintMode) << "frame " << frame;
            Step();
        }
        // Once the tableau has landed the request runs, on the new deal; it
        // does not wait for the player's next request (and then act on it).
        bool ran = false;
        for (int frame = 0; frame < 120 && !ran; ++frame) {
            Step();
            ran = engine::Log::Count("No moves to undo") == 1 || klondike::HintManager::instance->isInHintMode;
        }
        EXPECT_TRUE(ran);
        EXPECT_TRUE(board->animationQueueController->actionQueue.empty());
        SettleOrFail();
        ExpectDealtAs(PoolOrder());
        EXPECT_EQ(saves->SaveCount(), 0u);
    }
}
