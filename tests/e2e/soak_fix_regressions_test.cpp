// More faults of random play, each cut down to the few steps that show it:
// requests that start in the middle of a finger drag, and piles that change
// while a card is on its way into them.
#include <string>
#include <vector>

#include "assist/HintManager.h"
#include "motion/AnimationQueueController.h"
#include "platform/PointerEventData.h"
#include "support/DealtTableFixture.h"

namespace {

class SoakFixRegressionTest : public DealtTableFixture {
protected:
    klondike::AnimationQueueController* Queue() const { return board->animationQueueController; }

    // Let go over the column (index 0..6): its drop comes before the drag's end.
    void DropOn(klondike::Card* card, engine::PointerEventData data, int column) {
        DropOnPile(card, data, board->tableaus[size_t(column)]->node());
    }
    void StepUntilTheDrawRuns() {
        for (int i = 0; i < 60 && Queue()->lastRunAnimation != "GetCard"; ++i) Step();
        ASSERT_EQ(Queue()->lastRunAnimation, "GetCard") << "the draw never started";
    }
};

// ---------------------------------------------------------------- a pile with a card on its way in

// A card goes to the slot on a pile's top card, reckoned when its flight
// begins; the pile is locked for only half the flight. Taking the top card
// away in the other half, or sending a second card to the same slot, left
// one card lying on another against the rules once both had landed.
class CardOnItsWayTest : public SoakFixRegressionTest {
protected:
    // Column 1 is the 7H alone, column 2 the 7D over a face-down card,
    // column 4 tops with the 8S and column 5 with the 8D.
    void Deal() {
        StartDealt(Order({{0, Id(H, 7)}, {2, Id(D, 7)}, {9, Id(S, 8)}, {14, Id(D, 8)}, {20, Id(S, 7)}}));
    }
    // The 7H is dragged onto the 8S and let go; it flies, and no turn holds
    // the queue (its column is left empty).
    void SendTheSevenOfHeartsToTheEightOfSpades() {
        klondike::Card* seven = CardById(Id(H, 7));
        engine::PointerEventData data = Grab(seven);
        DropOn(seven, data, 3);
        ASSERT_EQ(seven->parentToReturnTo, board->tableaus[3]->node());
        Step(8);  // past the half of the flight the pile is locked for
        ASSERT_TRUE(Held(seven)) << "the 7H has landed already";
    }
    void ExpectTheEightOfSpadesTakesOnlyTheSevenOfHearts() {
        SettleOrFail();
        EXPECT_EQ(Codes("Tableau4").back(), "7H");
        EXPECT_EQ(Codes("Tableau4")[Codes("Tableau4").size() - 2], "8S");
        EXPECT_EQ(Codes("Tableau2").back(), "7D");
        EXPECT_EQ(stats->moves(), 1);
    }
};

TEST_F(CardOnItsWayTest, TheTopCardATappedCardFliesToCannotBeDragged) {
    Deal();
    klondike::Card* seven = CardById(Id(S, 7));
    Tap(seven);  // to the 8D of column 5
    ASSERT_EQ(seven->parentToReturnTo, board->tableaus[4]->node());
    Step(8);
    klondike::Card* eight = CardById(Id(D, 8));
    engine::PointerEventData data = Grab(eight);
    EXPECT_FALSE(Held(eight)) << "the 8D left while the 7S was on its way onto it";
    eight->OnEndDrag(data);
    SettleOrFail();
    std::vector<std::string> column = Codes("Tableau5");
    ASSERT_GE(column.size(), 2u);
    EXPECT_EQ(column[column.size() - 2], "8D");
    EXPECT_EQ(column.back(), "7S");
}

TEST_F(CardOnItsWayTest, ASecondCardDroppedOnTheSameSlotGoesHome) {
    Deal();
    SendTheSevenOfHeartsToTheEightOfSpades();
    klondike::Card* other = CardById(Id(D, 7));
    engine::PointerEventData data = Grab(other);
    DropOn(other, data, 3);
    EXPECT_EQ(other->parentToReturnTo, board->tableaus[1]->node()) << "the 8S took a second seven";
    ExpectTheEightOfSpadesTakesOnlyTheSevenOfHearts();
}

TEST_F(CardOnItsWayTest, ATapDoesNotSendASecondCardToTheSameSlot) {
    Deal();
    SendTheSevenOfHeartsToTheEightOfSpades();
    Tap(CardById(Id(D, 7)));  // runs at once: a drop's flight is not waited for
    ExpectTheEightOfSpadesTakesOnlyTheSevenOfHearts();
}

TEST_F(CardOnItsWayTest, AHintDoesNotLiftTheCardItIsAimedAt) {
    // The 8S could go onto the 9H of column 6: the show would lift it while
    // the 7H is on its way onto it, and put it back on the 7H.
    StartDealt(Order({{0, Id(H, 7)}, {9, Id(S, 8)}, {20, Id(H, 9)}}));
    klondike::Card* seven = CardById(Id(H, 7));
    engine::PointerEventData data = Grab(seven);
    DropOn(seven, data, 3);
    klondike::HintManager::instance->TryHint();
    SettleOrFail();
    std::vector<std::string> column = Codes("Tableau4");
    ASSERT_GE(column.size(), 2u);
    EXPECT_EQ(column[column.size() - 2], "8S");
    EXPECT_EQ(column.back(), "7H");
}

// ---------------------------------------------------------------- requests that start during a finger drag

// An undo waiting for a card's return flight started as soon as it landed,
// in the middle of a drag begun meanwhile: it took back the drag in progress
// and waited for ever for the held card.
TEST_F(SoakFixRegressionTest, AnUndoWaitingForALandingRefusesAFingerDrag) {
    StartDealt(Order({{0, Id(C, 1)}}));
    Tap(CardById(Id(C, 1)));  // the move to take back: the AC to a foundation
    SettleOrFail();
    klondike::Card* returning = CardById(Id(C, 3));  // column 2's top
    engine::PointerEventData first = Grab(returning);
    returning->OnEndDrag(first);  // over nothing: it flies home, counted
    saves->TryUndo();             // waits for it
    ASSERT_FALSE(Queue()->actionQueue.empty());
    klondike::Card* held = CardById(Id(C, 6));  // column 3's top
    engine::PointerEventData second = Grab(held);
    EXPECT_FALSE(Held(held));
    Step(20);
    held->OnEndDrag(second);
    SettleOrFail();
    EXPECT_EQ(Codes("Tableau1"), std::vector<std::string>{"AC"});
    EXPECT_TRUE(Codes("Foundation1").empty());
    EXPECT_EQ(Codes("Tableau3").back(), "6C");
    EXPECT_EQ(stats->moves(), 0);
}

// An undo key pressed while the finger holds a card: the undo took back the
// drag in progress, sent the held card home, and the release sent it again.
TEST_F(SoakFixRegressionTest, AnUndoPressedDuringAFingerDragIsRefused) {
    StartDealt(Order({{0, Id(H, 7)}, {9, Id(S, 8)}}));
    klondike::Card* seven = CardById(Id(H, 7));
    engine::PointerEventData data = Grab(seven);
    saves->TryUndo();
    EXPECT_TRUE(Held(seven));
    DropOn(seven, data, 3);
    SettleOrFail();
    EXPECT_EQ(Codes("Tableau4").back(), "7H");
    EXPECT_TRUE(Codes("Tableau1").empty());
    EXPECT_EQ(stats->moves(), 1);
    EXPECT_EQ(saves->SaveCount(), 1u);
}

// A hint waiting in the queue started while the finger held a column's top
// card: the column then showed the face-down card below as its top, the
// show lifted it (an Ace, to the empty foundations), the held card flew
// home meanwhile, and the Ace came back face down on top of it.
TEST_F(SoakFixRegressionTest, AHintStartedDuringAFingerDragLeavesTheColumnWhole) {
    StartDealt(Order({{0, Id(D, 9)}, {1, Id(H, 1)}, {2, Id(S, 5)}}));
    klondike::Card* five = CardById(Id(S, 5));
    engine::PointerEventData data = Grab(five);
    klondike::HintManager::instance->TryHint();
    Step(10);
    five->OnEndDrag(data);  // over nothing: home
    SettleOrFail();
    EXPECT_EQ(Codes("Tableau2"), (std::vector<std::string>{"ah", "5S"}));
}

// A stock draw queued behind a tap started during the drag of the waste's
// top card; the card, dropped on a column, cleared the waste's re-layout
// callback as it left, which was the draw's completion: the draw never ended.
TEST_F(SoakFixRegressionTest, ADrawStartedDuringTheDragOfTheWasteCardEnds) {
    StartDealt(Order({{0, Id(C, 1)}, {5, Id(S, 6)}, {51, Id(H, 5)}}));
    TapStock();
    SettleOrFail();
    ASSERT_EQ(Codes("Waste"), std::vector<std::string>{"5H"});
    Tap(CardById(Id(C, 1)));  // runs at once: the AC flies to a foundation
    TapStock();               // waits for it
    klondike::Card* five = CardById(Id(H, 5));
    engine::PointerEventData data = Grab(five);
    ASSERT_TRUE(Held(five));
    StepUntilTheDrawRuns();
    DropOn(five, data, 2);  // onto the 6S
    SettleOrFail();
    EXPECT_EQ(Codes("Tableau3").back(), "5H");
    EXPECT_EQ(Codes("Waste").size(), 1u);
    EXPECT_TRUE(Queue()->IsIdle());
}

// A drop accepted during a stock draw turns the card it uncovers, counted in
// the queue; the draw ended first and started the undo queued behind it,
// which cleared every card's turn callback, the counted one too: the queue
// stayed busy for good.
TEST_F(SoakFixRegressionTest, AnUndoQueuedDuringADrawWaitsForTheUncoveredCardsTurn) {
    StartDealt(Order({{0, Id(C, 1)}, {5, Id(S, 6)}, {14, Id(H, 7)}}));
    Tap(CardById(Id(C, 1)));  // runs at once
    TapStock();               // waits for it
    klondike::Card* six = CardById(Id(S, 6));
    engine::PointerEventData data = Grab(six);
    StepUntilTheDrawRuns();
    DropOn(six, data, 4);  // onto the 7H; column 3's next card turns over
    saves->TryUndo();      // takes back the draw
    SettleOrFail();
    EXPECT_TRUE(Codes("Waste").empty());
    EXPECT_EQ(Codes("Tableau5").back(), "6S");
    std::vector<std::string> uncovered = Codes("Tableau3");
    EXPECT_EQ(uncovered.back(), klondike::CardCodes::Format(Id(C, 5)));  // face up
    EXPECT_TRUE(Queue()->IsIdle());
    EXPECT_TRUE(Queue()->actionQueue.empty());
}

// In a Vegas draw-one game the first tap on the empty stock turns nothing
// over; the draw had registered its completion with the waste, and the next
// re-layout of the waste (its top card leaving on a tap) ran it and ended
// the tap's request while its card was still flying.
TEST_F(SoakFixRegressionTest, ARefusedTurnOverLeavesNoCompletionBehind) {
    StartDealt(Order({{28, Id(C, 1)}}));  // the last card drawn is the AC
    stats->OnVegasScoreToggleSetting(true);
    board->Replay();
    SettleOrFail();
    for (int i = 0; i < 24; ++i) {
        TapStock();
        SettleOrFail();
    }
    TapStock();  // refused: no pass left
    SettleOrFail();
    ASSERT_EQ(Codes("Waste").back(), "AC");
    klondike::Card* ace = CardById(Id(C, 1));
    Tap(ace);  // to a foundation
    for (int frame = 0; frame < 60 && ace->node()->parent() != board->foundations[0]->node(); ++frame) {
        ASSERT_EQ(Queue()->lastRunAnimation, "ClickOnCard") << "frame " << frame << " of the AC's flight";
        Step();
    }
    SettleOrFail();
    EXPECT_EQ(Codes("Foundation1"), std::vector<std::string>{"AC"});
}

// A tap on the waste's top card that fits nowhere ends its request and
// shakes the card; the request queued behind it (a tap on the empty stock)
// ran inside that end, before the shake, and sent the card back to the
// stock: the shake then held it where it was, off the stock for good.
TEST_F(SoakFixRegressionTest, AShakenWasteCardTurnedOverLiesOnTheStock) {
    StartDealt(Order({{28, Id(H, 13)}}));  // the last card drawn is the KH
    for (int i = 0; i < 24; ++i) {
        TapStock();
        SettleOrFail();
    }
    ASSERT_EQ(Codes("Waste").back(), "KH");
    klondike::Card* returning = CardById(Id(C, 3));  // column 2's top
    engine::PointerEventData data = Grab(returning);
    returning->OnEndDrag(data);  // flies home, counted: what follows waits
    Tap(CardById(Id(H, 13)));    // no column is empty: it shakes
    TapStock();                  // the waste goes back to the stock
    SettleOrFail();
    ASSERT_EQ(Codes("Stock").size(), 24u);
    glm::vec2 stockAt(board->stock->node()->position());
    for (klondike::Card* card : Probe().CardsIn(board->stock->node()))
        EXPECT_LT(glm::length(glm::vec2(card->node()->position()) - stockAt), 1.0f)
            << klondike::CardCodes::Of(*card) << " rests away from the stock";
}

// A tap made on a face-up card waits behind an undo that turns that card
// face down again under the card it gives back; the tap then ran on the
// face-down card and sent it, with the card on it, onto a column.
TEST_F(SoakFixRegressionTest, ATapThatWaitedForAnUndoLeavesAFaceDownCardAlone) {
    StartDealt(Order({{1, Id(C, 8)}, {2, Id(D, 1)}, {5, Id(H, 9)}}));
    Tap(CardById(Id(D, 1)));  // to a foundation; the 8C turns face up
    SettleOrFail();
    ASSERT_EQ(Codes("Tableau2"), std::vector<std::string>{"8C"});
    klondike::Card* returning = CardById(Id(C, 7));  // column 4's top
    engine::PointerEventData data = Grab(returning);
    returning->OnEndDrag(data);  // flies home, counted: what follows waits
    saves->TryUndo();
    Tap(CardById(Id(C, 8)));  // it would go onto the 9H
    SettleOrFail();
    EXPECT_EQ(Codes("Tableau2"), (std::vector<std::string>{"8c", "AD"}));
    EXPECT_EQ(Codes("Tableau3").back(), "9H");
}

// A new game while the waste is being turned over: the turn-over never
// completed, and the next deal's first draw completed it, putting the cards
// of the old waste (now dealt all over the table) last in their piles.
TEST_F(SoakFixRegressionTest, ANewGameDuringATurnOverLeavesTheNextDealAlone) {
    StartDealt();
    for (int i = 0; i < 24; ++i) {
        TapStock();
        SettleOrFail();
    }
    TapStock();  // the waste goes back to the stock
    Step(3);
    board->NewGame();
    SettleOrFail();
    TapStock();
    SettleOrFail();
    for (int column = 0; column < 7; ++column) {
        std::vector<klondike::Card*> cards = Probe().CardsIn(board->tableaus[size_t(column)]->node());
        ASSERT_EQ(cards.size(), size_t(column + 1)) << "column " << column + 1;
        for (size_t row = 0; row < cards.size(); ++row)
            EXPECT_EQ(cards[row]->isReversed(), row + 1 < cards.size()) << "column " << column + 1 << " row " << row;
    }
    EXPECT_EQ(Codes("Waste").size(), 1u);
    EXPECT_EQ(Codes("Stock").size(), 23u);
}

}  // namespace
