#include <gtest/gtest.h>

#include "support/DealtTableFixture.h"



// A known deal: 9H alone in the first column, 8S on a face-down 3C in the
// second, 7H on 4C in the third, 9D on top of the fourth, and 8C (the 28th
// card dealt) on top of the last. No ace is face up, so a tap on 8S or 8C goes
// to the first column and a tap on 7H goes onto 8S.
class UndoSceneTest : public DealtTableFixture {
protected:
    void SetUp() override {
        DealtTableFixture::SetUp();
        StartDealt(Order({{0, Id(H, 9)}, {1, Id(C, 3)}, {2, Id(S, 8)}, {4, Id(C, 4)}, {5, Id(H, 7)},
                         {9, Id(D, 9)}, {14, Id(C, 13)}, {20, Id(S, 13)}, {27, Id(C, 8)}}));
        afterDeal = Picture();
    }
    void Undo() {
        saves->TryUndo();
        SettleOrFail();
    }
    const engine::Node* Column(int i) const { return board->tableaus[size_t(i)]->node(); }
    size_t WasteSize() const { return board->waste->node()->childCount(); }

    std::string afterDeal;
};

TEST_F(UndoSceneTest, UndoRightAfterTheDealOnlyLogsAndLetsTheNextRequestRun) {
    saves->TryUndo();
    EXPECT_TRUE(engine::Log::Contains("No moves to undo"));
    EXPECT_TRUE(board->animationQueueController->IsIdle());
    TapStock();  // would wait for ever if the undo had kept the queue
    SettleOrFail();
    EXPECT_EQ(WasteSize(), 1u);
    EXPECT_EQ(stats->moves(), 1);
    Undo();
    EXPECT_EQ(Picture(), afterDeal);
}

TEST_F(UndoSceneTest, TableauMoveThatTurnedACardIsTakenBackExactly) {
    klondike::Card* eight = CardById(Id(S, 8));
    Tap(eight);
    SettleOrFail();
    ASSERT_EQ(eight->node()->parent(), Column(0));
    ASSERT_FALSE(CardById(Id(C, 3))->isReversed()) << "the uncovered card turned";
    ASSERT_EQ(stats->score(), 5);
    ASSERT_EQ(saves->SaveCount(), 1u);

    Undo();
    EXPECT_EQ(Picture(), afterDeal);
    EXPECT_EQ(saves->SaveCount(), 0u);
    EXPECT_TRUE(board->animationQueueController->IsIdle());
    EXPECT_EQ(eight->lastGoodParametres.lastParent.Get(), Column(1)) << "placements recorded after the undo";
    EXPECT_EQ(eight->lastGoodParametres.lastChildOrder, 1);
}

TEST_F(UndoSceneTest, RunOfCardsFliesBackAsOneAndEachUndoStepsBackOneMove) {
    Tap(CardById(Id(S, 8)));
    SettleOrFail();
    std::string oneMove = Picture();
    Tap(CardById(Id(H, 7)));
    SettleOrFail();
    std::string twoMoves = Picture();
    Tap(CardById(Id(S, 8)));  // carries 7H onto 9D in the fourth column
    SettleOrFail();
    ASSERT_EQ(Column(3)->childCount(), 6u);
    ASSERT_EQ(Column(0)->childCount(), 1u);
    ASSERT_EQ(stats->moves(), 3);

    Undo();
    EXPECT_EQ(Picture(), twoMoves);
    Undo();
    EXPECT_EQ(Picture(), oneMove);
    Undo();
    EXPECT_EQ(Picture(), afterDeal);
}

TEST_F(UndoSceneTest, TwoUndosInTheSameFrameRunOneAfterTheOther) {
    Tap(CardById(Id(S, 8)));
    SettleOrFail();
    Tap(CardById(Id(H, 7)));
    SettleOrFail();
    saves->TryUndo();
    saves->TryUndo();
    SettleOrFail();
    EXPECT_EQ(Picture(), afterDeal);
    EXPECT_EQ(saves->SaveCount(), 0u);
}

// Each undo takes back one whole draw: one card, or all three of a draw-three.
TEST_F(UndoSceneTest, StockDrawsAreTakenBackInStockOrder) {
    struct Case {
        bool drawThree;
        size_t wasteAfterTwoDraws;
    };
    for (Case c : {Case{false, 2}, Case{true, 6}}) {
        SCOPED_TRACE(c.drawThree ? "draw three" : "draw one");
        stats->OnDraw3ToggleSetting(c.drawThree);
        board->Replay();
        SettleOrFail();
        std::string dealt = Picture();
        TapStock();
        SettleOrFail();
        std::string oneDraw = Picture();
        TapStock();
        SettleOrFail();
        ASSERT_EQ(WasteSize(), c.wasteAfterTwoDraws);
        Undo();
        EXPECT_EQ(Picture(), oneDraw);
        Undo();
        EXPECT_EQ(Picture(), dealt);
    }
}

TEST_F(UndoSceneTest, TurningTheWasteOverIsTakenBackWithItsPass) {
    for (int i = 0; i < 24; ++i) {
        TapStock();
        Step(20);
    }
    SettleOrFail();
    ASSERT_EQ(WasteSize(), 24u);
    std::string allDrawn = Picture();
    TapStock();  // the empty stock turns the waste over
    SettleOrFail();
    ASSERT_EQ(WasteSize(), 0u);
    ASSERT_EQ(board->stock->node()->childCount(), 24u);
    Undo();
    EXPECT_EQ(Picture(), allDrawn) << "every card back on the waste, face up, the pass given back";
}

TEST_F(UndoSceneTest, SnapshotOfTheTableAsItIsEndsAtOnce) {
    saves->Save();
    saves->TryUndo();
    EXPECT_TRUE(board->animationQueueController->IsIdle()) << "nothing to animate, nothing to wait for";
    EXPECT_EQ(saves->SaveCount(), 0u);
    EXPECT_FALSE(saves->IsUndoing());
    SettleOrFail();
    EXPECT_EQ(Picture(), afterDeal);
}

TEST_F(UndoSceneTest, MovingTheLastTableauCardDealtKeepsItsUndoStep) {
    // The deal's finish callback sat on this card; a later landing of it must
    // not end a deal again (that would wipe the undo history).
    klondike::Card* last = CardById(Id(C, 8));
    Tap(last);
    SettleOrFail();
    ASSERT_EQ(last->node()->parent(), Column(0));
    EXPECT_EQ(saves->SaveCount(), 1u);
    EXPECT_FALSE(board->IsBoardLocked());
    Undo();
    EXPECT_EQ(Picture(), afterDeal);
}

TEST_F(UndoSceneTest, CardMovedBackByUndoCanMoveAgainWithoutEndingALaterUndo) {
    klondike::Card* eight = CardById(Id(S, 8));
    Tap(eight);
    SettleOrFail();
    Undo();
    // The undo's finish callback may still sit on 8S. Its next landing must
    // leave the queue and the next undo alone.
    Tap(eight);
    SettleOrFail();
    TapStock();
    SettleOrFail();
    std::string beforeUndo = Picture();
    ASSERT_EQ(saves->SaveCount(), 2u);
    Undo();
    EXPECT_NE(Picture(), beforeUndo);
    EXPECT_EQ(WasteSize(), 0u);
    Undo();
    EXPECT_EQ(Picture(), afterDeal);
    EXPECT_TRUE(board->animationQueueController->IsIdle());
}

TEST_F(UndoSceneTest, CardListedTwiceIsReportedAndTheUndoGoesOn) {
    klondike::Card* eight = CardById(Id(S, 8));
    std::vector<engine::Node*> cards = board->cardsPool;
    cards.push_back(eight->node());
    saves->SetGameCardsSet(cards);
    Tap(eight);
    SettleOrFail();
    Undo();
    EXPECT_EQ(engine::Log::Count("Dictionary has already key " + eight->node()->name()), 1);
    EXPECT_EQ(Picture(), afterDeal);
    EXPECT_TRUE(board->animationQueueController->IsIdle());
}

TEST_F(UndoSceneTest, ANewGameDuringAnUndoAbandonsItAndTheEarlierHistory) {
    TapStock();
    SettleOrFail();
    Tap(CardById(Id(S, 8)));
    SettleOrFail();
    ASSERT_EQ(saves->SaveCount(), 2u);
    saves->TryUndo();
    Step(2);
    ASSERT_TRUE(saves->IsUndoing());

    ASSERT_TRUE(Press("NewGameBtn"));
    EXPECT_FALSE(saves->IsUndoing()) << "the new deal ends the undo it interrupted";
    EXPECT_EQ(saves->SaveCount(), 0u) << "no snapshot of the earlier deal is left to apply";
    SettleOrFail();
    const std::string dealt = Picture();

    TapStock();
    SettleOrFail();
    Undo();
    EXPECT_EQ(Picture(), dealt);
    EXPECT_TRUE(board->animationQueueController->IsIdle());
}
