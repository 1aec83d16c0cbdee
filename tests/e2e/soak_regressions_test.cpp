// Faults the soak test found, each cut down to the few steps that show it.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "assist/HintManager.h"
#include "motion/AnimationQueueController.h"
#include "platform/PointerEventData.h"
#include "support/DealtTableFixture.h"

namespace {

class SoakRegressionTest : public DealtTableFixture {
protected:
    klondike::AnimationQueueController* Queue() const { return board->animationQueueController; }

    // Frames until the hint show is over (at most maxFrames); at every frame
    // of the show the queue must still be running the hint request and the
    // table be locked, or other requests and input would act in the middle
    // of the show.
    void ExpectHintHoldsTheQueue(int maxFrames) {
        auto* hints = klondike::HintManager::instance;
        bool shown = false;
        for (int frame = 0; frame < maxFrames && (!shown || hints->isInHintMode); ++frame) {
            Step();
            if (!hints->isInHintMode) continue;
            shown = true;
            ASSERT_EQ(Queue()->lastRunAnimation, "OnHint") << "frame " << frame << " of the hint show";
            ASSERT_TRUE(board->IsBoardLocked()) << "frame " << frame << " of the hint show";
        }
        EXPECT_TRUE(shown) << "the hint never showed";
    }

    // Every stock card lies face down, and every resting card lies flat.
    void ExpectRestingTableWhole() {
        for (klondike::Card* card : Probe().CardsIn(board->stock->node()))
            EXPECT_TRUE(card->isReversed()) << Code(card) << " lies face up in the stock";
        for (engine::Node* n : board->cardsPool) {
            const std::string code = Code(n->GetComponent<klondike::Card>());
            glm::vec3 euler = n->eulerAngles();
            EXPECT_NEAR(std::min(euler.y, 360.0f - euler.y), 0.0f, 0.01f) << code << " rests turned";
            EXPECT_EQ(n->localScale(), glm::vec3(1)) << code << " rests mirrored";
        }
    }
    static std::string Code(const klondike::Card* card) { return klondike::CardCodes::Of(*card); }
};

// A new game while an uncovered card is turning over: the card's reset stops
// the turn half-way, and the card used to keep that rotation in the next
// deal, drawn edge-on for the rest of the game.
TEST_F(SoakRegressionTest, NewGameDuringATurnLeavesNoCardTurned) {
    // Column 2 is the 2C face down under the AH: tapping the Ace sends it to
    // a foundation and turns the 2C over.
    StartDealt(Order({{2, Id(H, 1)}}));
    Tap(CardById(Id(H, 1)));
    Step(10);  // the 2C is half-way through its 0.3 s turn
    ASSERT_GT(CardById(Id(C, 2))->node()->eulerAngles().y, 45.0f) << "the turn did not start";
    board->NewGame();
    SettleOrFail();
    ExpectRestingTableWhole();
}

// After a draw the waste keeps the stock's completion as its re-layout
// callback. A hint that shows the waste card lands it back on the waste,
// whose re-layout ran that stale completion: it ended the running hint
// request, so the next request ran in the middle of the show.
TEST_F(SoakRegressionTest, HintAfterADrawHoldsTheQueueForItsWholeShow) {
    StartDealt(Order({{51, Id(C, 1)}}));  // the first card drawn is the AC
    TapStock();
    SettleOrFail();
    ASSERT_EQ(Codes("Waste"), std::vector<std::string>{"AC"});
    klondike::HintManager::instance->TryHint();  // shows the AC going to each empty foundation
    ExpectHintHoldsTheQueue(600);
    SettleOrFail();
    ExpectRestingTableWhole();
}

// A drag begun while a tap-to-move flies, and let go over the bare table
// once the stock draw queued behind the tap has started: the card's return
// flight is counted in the queue, and its landing ended the draw's request
// early; the draw's own completion then ended the next request (a hint) in
// the middle of its show.
TEST_F(SoakRegressionTest, DragReturnDuringADrawDoesNotEndTheDraw) {
    // Column 1 is the AC alone (tap-to-move sends it to a foundation); the 9H
    // tops column 2 and fits nowhere; the 5H drawn first fits nowhere either;
    // the KH on column 7 can go to column 1 once it is empty (the hint's move).
    StartDealt(Order({{0, Id(C, 1)}, {2, Id(H, 9)}, {5, Id(D, 9)}, {9, Id(C, 3)}, {14, Id(S, 3)},
                      {20, Id(D, 2)}, {27, Id(H, 13)}, {51, Id(H, 5)}}));
    klondike::Card* nine = CardById(Id(H, 9));
    Tap(CardById(Id(C, 1)));   // runs at once: the AC flies to a foundation
    TapStock();                // waits for the AC
    klondike::HintManager::instance->TryHint();  // waits for the draw
    engine::PointerEventData data;
    data.pressPosition = data.position = glm::vec2(nine->node()->position());
    nine->OnBeginDrag(data);   // allowed: the running request is the tap
    ASSERT_EQ(nine->node()->parent()->tag(), "UndoHolder");
    for (int i = 0; i < 60 && Queue()->lastRunAnimation != "GetCard"; ++i) Step();
    ASSERT_EQ(Queue()->lastRunAnimation, "GetCard") << "the draw never started";
    nine->OnEndDrag(data);     // released over nothing: it flies home
    ExpectHintHoldsTheQueue(600);
    SettleOrFail();
    EXPECT_EQ(Codes("Tableau2").back(), "9H");
    ExpectRestingTableWhole();
}

// An undo snapshot copies each card's last resting placement, so a card still
// moving when a snapshot is taken is recorded where it came from, or with the
// face it had before its turn. Undoing the move that took the snapshot then
// took back the other card's motion too. In each case the AH is tapped
// (tap-to-move sends it to a foundation) and the 8H is dragged onto the 9S of
// column 4 while the tap's work is still under way; the table settles; one
// undo.
struct MidMotionCase {
    const char* name;
    int acePosition;
    int framesBeforeDrag;  // after the tap
    const char* aceColumn;
    std::vector<std::string> aceColumnAfterUndo;
};
void PrintTo(const MidMotionCase& c, std::ostream* os) { *os << c.name; }

class SnapshotDuringMotionTest : public SoakRegressionTest, public ::testing::WithParamInterface<MidMotionCase> {};

TEST_P(SnapshotDuringMotionTest, UndoTakesBackOnlyTheDrag) {
    const MidMotionCase& c = GetParam();
    StartDealt(Order({{9, Id(S, 9)}, {5, Id(H, 8)}, {c.acePosition, Id(H, 1)}}));
    Tap("AH");
    Step(c.framesBeforeDrag);
    Drag("8H", "Tableau4");  // the drag begins on its second frame
    SettleOrFail();
    ASSERT_EQ(Codes("Tableau4").back(), "8H");
    ASSERT_EQ(stats->moves(), 2);
    saves->TryUndo();
    SettleOrFail();
    EXPECT_EQ(Codes("Tableau4").back(), "9S");
    EXPECT_EQ(Codes("Tableau3").back(), "8H");
    EXPECT_EQ(Codes(c.aceColumn), c.aceColumnAfterUndo) << "the tap's work was taken back too";
    EXPECT_EQ(Codes("Foundation1"), std::vector<std::string>{"AH"});
    EXPECT_EQ(stats->moves(), 1);
    ExpectRestingTableWhole();
}

INSTANTIATE_TEST_SUITE_P(
    Soak, SnapshotDuringMotionTest,
    ::testing::Values(
        // The AH is column 1's only card; it flies for 0.2 s.
        MidMotionCase{"WhileATappedCardFlies", 0, 0, "Tableau1", {}},
        // The AH tops column 2; once it has landed, the 2C it uncovered is
        // still turning (0.3 s from the tap).
        MidMotionCase{"WhileAnUncoveredCardTurns", 2, 13, "Tableau2", {"2C"}}),
    [](const ::testing::TestParamInfo<MidMotionCase>& info) { return std::string(info.param.name); });

// A drag begun while the AH flies and its column's card turns, with a stock
// draw queued behind the tap, is let go over the bare table once the draw
// has started: the drag's return removed the newest snapshot, which by then
// was the draw's, and left its own (taken while the 2C was still face down).
// The undo of the draw then turned the 2C face down again.
TEST_F(SoakRegressionTest, DragReturnedDuringADrawLeavesTheDrawUndoable) {
    StartDealt(Order({{2, Id(H, 1)}, {5, Id(H, 8)}}));
    klondike::Card* eight = CardById(Id(H, 8));
    Tap(CardById(Id(H, 1)));  // runs at once: the AH flies, the 2C turns
    TapStock();               // waits for both
    engine::PointerEventData data;
    data.pressPosition = data.position = glm::vec2(eight->node()->position());
    eight->OnBeginDrag(data);  // a snapshot, while the 2C is still face down
    for (int i = 0; i < 60 && Queue()->lastRunAnimation != "GetCard"; ++i) Step();
    ASSERT_EQ(Queue()->lastRunAnimation, "GetCard") << "the draw never started";
    eight->OnEndDrag(data);  // released over nothing: flies home
    SettleOrFail();
    ASSERT_EQ(Codes("Waste").size(), 1u);
    ASSERT_EQ(stats->moves(), 2);
    saves->TryUndo();  // takes back the draw
    SettleOrFail();
    EXPECT_TRUE(Codes("Waste").empty());
    EXPECT_EQ(Codes("Stock").size(), 24u);
    EXPECT_EQ(Codes("Tableau2"), std::vector<std::string>{"2C"});
    EXPECT_EQ(Codes("Tableau3").back(), "8H");
    EXPECT_EQ(stats->moves(), 1);
    ExpectRestingTableWhole();
}

// The turn-over of the waste puts the stock back in the order of the pass
// it ends, without the cards recording their new places; the undo of the
// next draw sorted the stock by those stale records and reversed it, so the
// draws after the undo gave other cards than before.
TEST_F(SoakRegressionTest, UndoOfADrawAfterATurnOverKeepsTheStockOrder) {
    StartDealt();
    for (int i = 0; i < 24; ++i) {
        TapStock();
        SettleOrFail();
    }
    TapStock();  // the waste goes back to the stock
    SettleOrFail();
    const std::vector<std::string> stockBefore = Codes("Stock");
    ASSERT_EQ(stockBefore.size(), 24u);
    TapStock();
    SettleOrFail();
    saves->TryUndo();
    SettleOrFail();
    EXPECT_EQ(Codes("Stock"), stockBefore);
    EXPECT_TRUE(Codes("Waste").empty());
}

// A card flies to where its pile was when the flight began. The columns,
// foundations and the waste lay their cards out again after the landing;
// the stock does not, so cards that were flying to it when the screen turned
// (here: the deal) rested far from the stock for the rest of the deal.
TEST_F(SoakRegressionTest, CardsDealtToTheStockDuringATurnLieOnTheStock) {
    StartDealing();
    for (int i = 0; i < 120 && board->IsBoardLocked(); ++i) Step();  // the stock's part of the deal begins
    ASSERT_LT(Probe().CardsIn(board->stock->node()).size(), 20u) << "the stock was dealt already";
    game->Resize(960, 540);
    SettleOrFail();
    glm::vec2 stockAt(board->stock->node()->position());
    for (klondike::Card* card : Probe().CardsIn(board->stock->node()))
        EXPECT_LT(glm::length(glm::vec2(card->node()->position()) - stockAt), 1.0f)
            << Code(card) << " rests away from the stock";
}

// The undo button works during the deal, and its request waits in the queue.
// The deal ends by marking the queue idle without starting what waits, so the
// undo stayed there until the player's next request, ran right after it and
// took that move back.
TEST_F(SoakRegressionTest, UndoPressedDuringTheDealDoesNotTakeBackTheNextMove) {
    StartDealing(Order({{0, Id(S, 1)}}));  // column 1 is the AS alone
    saves->TryUndo();
    for (int i = 0; i < 600 && (board->IsDealing() || board->IsBoardLocked()); ++i) Step();
    ASSERT_FALSE(board->IsDealing());
    Step(30);
    Tap(CardById(Id(S, 1)));  // to a foundation
    Step(120);
    EXPECT_EQ(Codes("Foundation1"), std::vector<std::string>{"AS"});
    EXPECT_EQ(stats->moves(), 1);
    EXPECT_TRUE(Queue()->actionQueue.empty()) << "a request still waits behind an idle queue";
}

// The same end of the deal, when the last stock card lands while a request
// runs: it marked the queue idle and unlocked the table in the middle of a
// hint show. A hint asked for then waits, holding the queue, until the last
// stock card has landed (lifting the stock's next card earlier put it back
// among cards that landed after it), and then shows.
TEST_F(SoakRegressionTest, LastStockCardLandingDoesNotEndAHintShow) {
    StartDealing();
    for (int i = 0; i < 600 && board->IsDealing(); ++i) Step();
    ASSERT_FALSE(board->IsBoardLocked()) << "the table should be open once the tableau is dealt";
    ASSERT_LT(Probe().CardsIn(board->stock->node()).size(), 24u) << "the last stock card has landed already";
    klondike::HintManager::instance->TryHint();
    EXPECT_FALSE(klondike::HintManager::instance->isInHintMode) << "the hint started before the deal had landed";
    EXPECT_EQ(Queue()->lastRunAnimation, "OnHint") << "the held hint does not hold the queue";
    ExpectHintHoldsTheQueue(600);
    SettleOrFail();
    EXPECT_EQ(Probe().CardsIn(board->stock->node()).size(), 24u);
}

// An undo queued behind a tap-to-move starts when that move lands, even if
// the player has begun dragging another card meanwhile (or the drag must be
// refused). The release of that card registered its own landing callback
// over the undo's, so the undo never ended and the queue stayed busy for good.
TEST_F(SoakRegressionTest, UndoStartingDuringADragStillEnds) {
    StartDealt(Order({{0, Id(C, 1)}, {2, Id(H, 9)}}));
    klondike::Card* nine = CardById(Id(H, 9));
    Tap(CardById(Id(C, 1)));  // runs at once: the AC flies to a foundation
    saves->TryUndo();         // waits for the AC
    engine::PointerEventData data;
    data.pressPosition = data.position = glm::vec2(nine->node()->position());
    nine->OnBeginDrag(data);  // the running request is the tap
    for (int i = 0; i < 60 && Queue()->lastRunAnimation != "Undo"; ++i) Step();
    ASSERT_EQ(Queue()->lastRunAnimation, "Undo") << "the undo never started";
    nine->OnEndDrag(data);  // released over nothing (a refused drag ignores it)
    SettleOrFail();
    EXPECT_EQ(Codes("Tableau2").back(), "9H");
    ExpectRestingTableWhole();
}

// A move made while the last stock cards of the deal are still flying (the
// table opens when the 28th tableau card lands), undone at once: the undo
// snapshot holds no placement yet for the flying cards, and the undo used to
// turn them over or send them elsewhere.
TEST_F(SoakRegressionTest, UndoOfAMoveMadeWhileTheStockIsDealtRestoresTheDeal) {
    StartDealing(Order({{0, Id(S, 1)}}));  // column 1 is the AS alone
    for (int i = 0; i < 120 && board->IsBoardLocked(); ++i) Step();
    ASSERT_FALSE(board->IsBoardLocked()) << "the deal never opened the table";
    ASSERT_LT(Probe().CardsIn(board->stock->node()).size(), 24u) << "the stock was dealt already";
    Tap(CardById(Id(S, 1)));  // to a foundation
    saves->TryUndo();         // waits for the AS to land, then takes it back
    SettleOrFail();
    EXPECT_EQ(Codes("Tableau1"), std::vector<std::string>{"AS"});
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Codes("Foundation" + std::to_string(i + 1)).empty());
    EXPECT_TRUE(Codes("Waste").empty());
    EXPECT_EQ(Codes("Stock").size(), 24u);
    EXPECT_EQ(stats->moves(), 0);
    EXPECT_EQ(stats->score(), 0);
    ExpectRestingTableWhole();
}

}  // namespace
