// Dragging with the pointer: lift, follow, drop, the return home and the
// settling of the column left behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/CardTableFixture.h"

using namespace klondike;
using CV = Enums::CardValue;
using CC = Enums::CardColor;

namespace {

// Most tests send presses, moves and releases through the pointer; a few call the drag handlers
// directly where the order of events or a missing pointer matters.
class DragTest : public CardTableFixture {
protected:
    // Presses on the card's visible lower part and moves the pointer to `to` in a few steps.
    glm::vec2 Grab(Card* card) { return glm::vec2(N(card)->position()) + glm::vec2(0.0f, -60.0f); }

    // Leaves the pointer pressed, so the caller decides when to drop. With 4 steps the pointer
    // covers a quarter of the way per frame, giving the card several drag events to follow.
    void DragTo(glm::vec2 from, glm::vec2 to, int steps = 4) {
        pointer.Press(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            pointer.MoveTo(from + (to - from) * (float(i) / steps));
            Step();
        }
    }

    void Release(glm::vec2 at) {
        pointer.Release(at);
        Step();
    }

    // A request queued now; it runs only once the table is idle.
    void QueueProbe() {
        probeRan = false;
        // An idle queue runs the action at once, a busy one keeps it until the current request
        // ends. The probe must call CastNextAnimation itself, or it would remain the running
        // request and block the queue.
        queue->AddActionToQueue("Probe", [this] {
            probeRan = true;
            queue->CastNextAnimation();
        });
    }

    bool Played(const std::vector<std::string>& sounds, const std::string& clip) {
        return std::find(sounds.begin(), sounds.end(), clip) != sounds.end();
    }

    bool probeRan = false;
};

TEST_F(DragTest, AcceptedDropMovesTheCardAndTurnsTheUncoveredCardBeforeQueuedRequests) {
    Card* hidden = MakeCard(CC::clubs, CV::Three, N(tableaus[0]), false);
    Card* nine = MakeCard(CC::hearts, CV::Nine, N(tableaus[0]));
    Card* ten = MakeCard(CC::spades, CV::Ten, N(tableaus[1]));
    Step();

    DragTo(Grab(nine), glm::vec2(N(ten)->position()) + glm::vec2(0.0f, -60.0f));
    EXPECT_EQ(N(nine)->parent(), undoHolder);
    EXPECT_TRUE(Played(TakeSounds(), "pick"));
    // The snapshot is taken when the card is lifted, before it is known whether the drop will be
    // accepted.
    EXPECT_EQ(saves->SaveCount(), 1u);
    Advance(0.1f);  // held long enough for the sound lock to pass

    Release(glm::vec2(N(ten)->position()) + glm::vec2(0.0f, -60.0f));
    EXPECT_EQ(stats->moves(), 1);
    // The move between columns earns nothing by itself; the whole score comes from the hidden
    // Three being turned over.
    EXPECT_EQ(stats->score(), Constants::TURN_OVER_CARD_POINTS);
    EXPECT_EQ(saves->SaveCount(), 1u) << "an accepted drop keeps its snapshot";
    EXPECT_TRUE(Played(TakeSounds(), "reverse"));
    EXPECT_FALSE(nine->lastGoodParametres.lastCardAbove) << "the uncovered card was face down";
    QueueProbe();

    // At about 0.25 s the Nine has landed but the flip of the Three still runs, so the queue must
    // stay busy. The next 0.1 s sees the flip through and lets the probe run.
    Advance(0.25f);
    EXPECT_EQ(N(nine)->parent(), N(tableaus[1]));
    EXPECT_EQ(N(nine)->GetSiblingIndex(), 1);
    EXPECT_FALSE(probeRan) << "the uncovered card is still turning";
    Advance(0.1f);
    EXPECT_FALSE(hidden->isReversed());
    EXPECT_TRUE(TakesInput(hidden));
    EXPECT_TRUE(probeRan);
}

TEST_F(DragTest, CardsLyingOnTheDraggedCardFollowItAndLandAfterItInOrder) {
    MakeCard(CC::spades, CV::King, N(tableaus[0]), false);
    Card* seven = MakeCard(CC::hearts, CV::Seven, N(tableaus[0]));
    MakeCard(CC::clubs, CV::Six, N(tableaus[0]));
    MakeCard(CC::diamonds, CV::Five, N(tableaus[0]));
    Card* eight = MakeCard(CC::clubs, CV::Eight, N(tableaus[1]));
    Step();

    // The cards above cover all but the upper strip of the Seven, so a press at its lower part
    // would pick up another card.
    glm::vec2 press = glm::vec2(N(seven)->position()) + glm::vec2(0.0f, 60.0f);  // the part of the Seven left in view
    glm::vec3 start = N(seven)->position();
    glm::vec2 target = glm::vec2(N(eight)->position()) + glm::vec2(0.0f, -60.0f);
    DragTo(press, target);

    // The card keeps its offset from the finger; the carried cards hang one step apart.
    EXPECT_NEAR(N(seven)->position().x, target.x + start.x - press.x, 1e-3f);
    // The press was 60 above the card's centre, so the centre stays 60 below the finger, which
    // puts it 120 below the Eight's.
    EXPECT_NEAR(N(seven)->position().y, target.y + start.y - press.y, 1e-3f);
    ASSERT_EQ(Names(N(seven)), (std::vector<std::string>{"clubs_Six", "diamonds_Five"}));
    EXPECT_NEAR(N(seven)->position().y - N(seven)->GetChild(0)->position().y, kStep, 1e-3f);
    EXPECT_NEAR(N(seven)->GetChild(0)->position().y - N(seven)->GetChild(1)->position().y, kStep, 1e-3f);

    Release(target);
    Advance(0.4f);
    EXPECT_EQ(Names(N(tableaus[1])),
              (std::vector<std::string>{"clubs_Eight", "hearts_Seven", "clubs_Six", "diamonds_Five"}));
    EXPECT_EQ(N(tableaus[0])->childCount(), 1u);
    // Three cards travelled, but a carried run counts as one move.
    EXPECT_EQ(stats->moves(), 1);
}

// Over a pile that refuses the card, over empty table, or back over its own
// column: the card flies home and nothing is counted.
TEST_F(DragTest, AReturnedCardLandsWhereItWasDiscardsItsSnapshotAndHoldsQueuedRequests) {
    struct Case {
        const char* name;
        int pile;  // the column released over; -1: empty table
        // Added to the column's position, or taken as a scene position when pile is -1.
        glm::vec2 offset;
    };
    const Case cases[] = {
        {"a refusing pile", 1, {0, -60}},
        {"nothing", -1, {600, 400}},
        {"its own column", 0, {0, -10}},
    };
    Card* ten = MakeCard(CC::spades, CV::Ten, N(tableaus[0]));
    Card* nine = MakeCard(CC::hearts, CV::Nine, N(tableaus[0]));
    // A red Ten, so it refuses the red Nine.
    MakeCard(CC::hearts, CV::Ten, N(tableaus[1]));
    Step();

    // The cases share one table, so each of them also relies on the one before having put
    // everything back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 home = N(nine)->position();
        glm::vec2 at = c.offset + (c.pile < 0 ? glm::vec2(0) : glm::vec2(N(tableaus[c.pile])->position()));
        DragTo(Grab(nine), at);
        ASSERT_EQ(saves->SaveCount(), 1u);
        Release(at);
        // The snapshot goes at the release, not at the landing, so there is nothing to undo while
        // the card flies home.
        EXPECT_EQ(saves->SaveCount(), 0u);
        EXPECT_EQ(queue->cardsInMove, 1);
        // Queued with the card in the air. It must still be waiting on the frame of the landing
        // and run on the next one.
        QueueProbe();

        while (N(nine)->parent() != N(tableaus[0]) && engine::Time::time < 100.0f) Step();
        EXPECT_NEAR(glm::distance(N(nine)->position(), home), 0.0f, 1e-3f);
        EXPECT_EQ(N(nine)->GetSiblingIndex(), 1);
        EXPECT_FALSE(probeRan) << "the request waits for the end of the landing";
        Step();
        EXPECT_TRUE(probeRan);
        EXPECT_TRUE(queue->IsIdle());
        EXPECT_EQ(stats->moves(), 0);
        EXPECT_EQ(stats->score(), 0);
        // A return home is no move, so it must not record the Ten as the card just left.
        EXPECT_EQ(nine->lastGoodParametres.lastCardAbove.Get(), nullptr);
        EXPECT_TRUE(TakesInput(ten));
        Advance(0.1f);
    }
}

TEST_F(DragTest, LastCardAboveNamesTheFaceUpCardLeftOnTopAndIsEmptyFromTheWaste) {
    Card* ten = MakeCard(CC::spades, CV::Ten, N(tableaus[0]));
    Card* nine = MakeCard(CC::hearts, CV::Nine, N(tableaus[0]));
    MakeCard(CC::clubs, CV::Ten, N(tableaus[1]));
    Card* wasteNine = MakeCard(CC::diamonds, CV::Nine, N(waste));
    MakeCard(CC::spades, CV::Ten, N(tableaus[2]));
    Step();

    engine::PointerEventData data;
    for (auto [card, pile] : {std::pair{nine, tableaus[1]}, std::pair{wasteNine, tableaus[2]}}) {
        data.position = data.pressPosition = glm::vec2(N(card)->position());
        // The pile learns from this field which card is being dropped on it.
        data.pointerDrag = N(card);
        card->OnBeginDrag(data);
        // The drop comes before the end of the drag, so OnEndDrag already finds the card accepted
        // and does not send it home.
        pile->OnDrop(data);
        card->OnEndDrag(data);
        Advance(0.3f);
        ASSERT_EQ(N(card)->parent(), N(pile));
    }
    EXPECT_EQ(nine->lastGoodParametres.lastCardAbove.Get(), ten);
    EXPECT_EQ(wasteNine->lastGoodParametres.lastCardAbove.Get(), nullptr);
    // The Nine of hearts uncovers a card that was already face up and scores nothing, so the
    // points come from the waste card alone.
    EXPECT_EQ(stats->score(), Constants::WASTE2TABLEAU_POINTS);
    EXPECT_EQ(stats->moves(), 2);
}

TEST_F(DragTest, NoDragWhileAStockDrawOrAnUndoRuns) {
    Card* nine = MakeCard(CC::hearts, CV::Nine, N(tableaus[0]));
    Card* ten = MakeCard(CC::spades, CV::Ten, N(tableaus[1]));
    Step();
    for (const char* request : {"GetCard", "Undo"}) {
        SCOPED_TRACE(request);
        // Poses as a running request by name, without starting one. The string must match the name
        // that the drag looks for.
        queue->lastRunAnimation = request;
        // Drops earlier clips, so the empty check below speaks for this attempt alone.
        TakeSounds();
        glm::vec2 target = glm::vec2(N(ten)->position()) + glm::vec2(0.0f, -60.0f);
        DragTo(Grab(nine), target);
        EXPECT_EQ(N(nine)->parent(), N(tableaus[0]));
        Release(target);
        Advance(0.3f);
        EXPECT_EQ(N(nine)->parent(), N(tableaus[0]));
        EXPECT_TRUE(TakeSounds().empty());
        EXPECT_EQ(saves->SaveCount(), 0u);
        EXPECT_EQ(stats->moves(), 0);
    }
}

// The pause ends the drag; the finger still held down must not drive it again.
TEST_F(DragTest, PauseMidDragSendsTheCardHomeAndTheRestOfTheGestureIsIgnored) {
    Card* nine = MakeCard(CC::hearts, CV::Nine, N(tableaus[0]));
    Card* ten = MakeCard(CC::spades, CV::Ten, N(tableaus[1]));
    Step();
    saves->Save();  // an earlier move's snapshot, which must survive

    glm::vec2 target = glm::vec2(N(ten)->position()) + glm::vec2(0.0f, -60.0f);
    DragTo(Grab(nine), target);
    ASSERT_EQ(saves->SaveCount(), 2u);
    ApplicationPauseWatcher::OnApplicationPause(true);
    // The drag's own snapshot goes and the earlier one stays; discarding both would cost the
    // player an undo step.
    EXPECT_EQ(saves->SaveCount(), 1u);
    EXPECT_FALSE(nine->isOnDrag);

    pointer.MoveTo(target + glm::vec2(50.0f, 0.0f));
    Step();
    // Released over the Ten, which would accept the Nine if the drag were still alive.
    Release(target);
    Advance(0.4f);
    EXPECT_EQ(N(nine)->parent(), N(tableaus[0]));
    EXPECT_EQ(saves->SaveCount(), 1u);
    EXPECT_EQ(stats->moves(), 0);
    EXPECT_TRUE(queue->IsIdle());
}

// Tap-to-move's drag has no pointer: no extra targets, no finger offset. If
// the chosen pile refused the card after all, the request must still end.
TEST_F(DragTest, APointerlessDragThatNoPileTookStillEndsItsRequest) {
    Card* nine = MakeCard(CC::hearts, CV::Nine, N(tableaus[0]));
    Step();
    // The queue is idle, so the action runs inside this call. It does not call CastNextAnimation,
    // which leaves ending the request to the card's flight home.
    queue->AddActionToQueue("ClickOnCard", [&] {
        nine->BeginDrag(nullptr);
        EXPECT_FALSE(nine->isOnDrag);
        EXPECT_FALSE(tableaus[1]->raycastHelper);
        nine->StartAutoFit();
    });
    // Still busy, because the Nine is on its way back.
    EXPECT_FALSE(queue->IsIdle());
    Advance(0.3f);
    EXPECT_TRUE(queue->IsIdle());
    EXPECT_EQ(queue->cardsInMove, 0);
    EXPECT_EQ(N(nine)->parent(), N(tableaus[0]));
    // The snapshot taken for this drag must be gone too, as no move came of it.
    EXPECT_EQ(saves->SaveCount(), 0u);
}

}  // namespace
