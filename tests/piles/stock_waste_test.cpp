// Drawing from the stock, turning the waste over, the waste's fan.
#include <gtest/gtest.h>

#include "cards/CardTableFixture.h"

using namespace klondike;
using CV = Enums::CardValue;
using CC = Enums::CardColor;

namespace {

// Fills the stock and the waste by hand, taps the stock or drags a card, and runs frames until the
// table rests. The helpers keep child order equal to drawing order, so child 0 of the stock is
// drawn next and the last child of the waste is its top card. Expected fans are listed from the
// bottom for the same reason.
class StockTest : public CardTableFixture {
protected:
    // Before the fixture tears the scene (and the statistics) down.
    void TearDown() override {
        stats->OnDraw3ToggleSetting(false);
        stats->ChangeScoringType(ScoreType::normal);
        CardTableFixture::TearDown();
    }

    // Cards put into the stock face down; the first one given is drawn first.
    std::vector<Card*> FillStock(std::vector<CV> values) {
        std::vector<Card*> cards;
        for (CV v : values) cards.push_back(MakeCard(CC::spades, v, N(stock), false));
        // Comes after the cards are in, so that the stock's state is set for a filled pile.
        stock->ResetState();
        return cards;
    }

    std::vector<Card*> FillWaste(std::vector<CV> values) {
        std::vector<Card*> cards;
        for (CV v : values) cards.push_back(MakeCard(CC::hearts, v, N(waste)));
        waste->RefreshChildren();
        // Gives the fan time to come to rest before the test acts on it.
        Advance(0.2f);
        return cards;
    }

    // A tap on the stock, and the frames until its request has ended.
    void TapStock() {
        stock->OnPointerClick(engine::PointerEventData{});
        // Stops as soon as the queue is idle and gives up after 120 frames, so a request that
        // never ends fails the test instead of hanging it. The assertion leaves only this helper;
        // the calling test goes on.
        for (int i = 0; i < 120 && !queue->IsIdle(); ++i) Step();
        ASSERT_TRUE(queue->IsIdle()) << "the request never ended";
    }

    void ExpectFan(const std::vector<Card*>& bottomFirst) {
        size_t m = bottomFirst.size();
        for (size_t i = 0; i < m; ++i) {
            // The top card lies at 0, the one below it at -50 and all deeper ones at -100, so four
            // cards give -100, -100, -50, 0. Adding to i instead of subtracting from m keeps the
            // unsigned arithmetic from wrapping when there is a single card.
            float x = i + 1 == m ? 0.0f : (i + 2 == m ? -50.0f : -100.0f);
            EXPECT_NEAR(glm::distance(N(bottomFirst[i])->localPosition(), glm::vec3(x, 0, 0)), 0.0f, 1e-3f) << i;
            EXPECT_EQ(TakesInput(bottomFirst[i]), i + 1 == m) << i;
        }
    }

    engine::Node* Icon() { return stockSlot->FindChild("ResetStock"); }
    float StockAlpha() { return N(stock)->GetComponent<engine::Image>()->color->a; }
};

TEST_F(StockTest, DrawOneFlipsAndFansTheCardAndEndsItsRequestOnce) {
    auto stockCards = FillStock({CV::Two, CV::Three});
    auto wasteCards = FillWaste({CV::Four, CV::Five});
    int ran = 0;
    // Clicks directly instead of using TapStock, which would run the frames to the end and miss
    // the card in flight.
    stock->OnPointerClick(engine::PointerEventData{});
    // Waits in the queue behind the draw and so marks the moment the draw gives the queue free. It
    // has to call CastNextAnimation itself, or the queue would never become idle.
    queue->AddActionToQueue("Probe", [&] {
        ++ran;
        queue->CastNextAnimation();
    });
    EXPECT_EQ(N(stockCards[0])->parent(), undoHolder) << "the card flies in the layer above the table";
    EXPECT_EQ(ran, 0);
    Advance(0.5f);

    EXPECT_EQ(ran, 1) << "the draw ended exactly once, and only then did the next request run";
    EXPECT_TRUE(queue->IsIdle());
    EXPECT_EQ(N(stockCards[0])->parent(), N(waste));
    EXPECT_FALSE(stockCards[0]->isReversed());
    EXPECT_EQ(stats->moves(), 1);
    EXPECT_EQ(saves->SaveCount(), 1u);
    ExpectFan({wasteCards[0], wasteCards[1], stockCards[0]});
    EXPECT_EQ(stockCards[0]->lastGoodParametres.lastParent.Get(), N(waste));
}

TEST_F(StockTest, DrawThreeTakesWhatIsLeftAndShowsTheTurnOverIcon) {
    stats->OnDraw3ToggleSetting(true);
    auto stockCards = FillStock({CV::Two, CV::Three});
    auto wasteCards = FillWaste({CV::Four, CV::Five});
    ASSERT_EQ(StockAlpha(), 1.0f);
    ASSERT_FALSE(Icon()->activeSelf());

    TapStock();
    // Only two cards were left for a draw of three. Both are taken, in stock order, and together
    // they count as one move.
    ExpectFan({wasteCards[0], wasteCards[1], stockCards[0], stockCards[1]});
    EXPECT_EQ(N(stock)->childCount(), 0u);
    EXPECT_EQ(StockAlpha(), 0.0f);
    EXPECT_FALSE(stock->stockState());
    EXPECT_TRUE(Icon()->activeSelf());
    EXPECT_EQ(stats->moves(), 1);
}

TEST_F(StockTest, TurnOverPutsTheWasteBackInDrawnOrderAndIsNoMove) {
    std::vector<CV> values;
    for (int v = 1; v <= 10; ++v) values.push_back(CV(v));
    auto wasteCards = FillWaste(values);
    // The stock is empty here, so the next tap turns the waste over instead of drawing.
    stock->ResetState();

    TapStock();
    EXPECT_EQ(N(waste)->childCount(), 0u);
    ASSERT_EQ(N(stock)->childCount(), 10u);
    for (int i = 0; i < 10; ++i) {
        // The order is kept, not reversed: the waste's bottom card was drawn first and becomes
        // child 0 of the stock, where the next draw starts.
        EXPECT_EQ(N(stock)->GetChild(i), N(wasteCards[i])) << i;
        EXPECT_TRUE(wasteCards[i]->isReversed());
        EXPECT_EQ(N(wasteCards[i])->localPosition(), glm::vec3(0.0f));
    }
    EXPECT_EQ(stats->moves(), 0);
    EXPECT_EQ(saves->SaveCount(), 1u) << "the turn-over can be undone";

    TapStock();
    EXPECT_EQ(N(waste)->GetChild(0), N(wasteCards[0])) << "the next pass starts with the first card of the last one";
}

TEST_F(StockTest, VegasLimitsTheTurnOvers) {
    struct Case {
        bool draw3;
        int turnOversAllowed;
    };
    // Drawing one card allows a single pass through the stock, so the first tap on the empty stock
    // is already refused. Drawing three allows two turn-overs, which makes three passes.
    for (Case c : {Case{false, 0}, Case{true, 2}}) {
        SCOPED_TRACE(c.draw3 ? "draw three" : "draw one");
        stats->ChangeScoringType(ScoreType::vegas);
        stats->OnDraw3ToggleSetting(c.draw3);
        while (N(waste)->childCount()) N(waste)->GetChild(0)->SetParent(pool, true);
        while (N(stock)->childCount()) N(stock)->GetChild(0)->SetParent(pool, true);
        // Both cases share one fixture, so snapshots and moves of the first must not reach the
        // second.
        saves->ClearSaveList();
        stats->SetMoves(0);
        // Three cards are exactly one draw of three, so each further pass takes two taps: one to
        // turn over and one to draw.
        auto wasteCards = FillWaste({CV::Two, CV::Three, CV::Four});
        stock->ResetState();
        stock->RefreshStockRefreshImage();  // the reset drew the icon with the last case's pass counter
        EXPECT_FALSE(Icon()->activeSelf() && c.turnOversAllowed == 0) << "one pass: never offered";

        for (int pass = 0; pass < c.turnOversAllowed; ++pass) {
            EXPECT_TRUE(Icon()->activeSelf()) << pass;
            TapStock();  // turn over
            EXPECT_EQ(N(stock)->childCount(), 3u) << pass;
            TapStock();  // draw everything again (one draw of three)
            EXPECT_EQ(N(waste)->childCount(), 3u) << pass;
        }
        // Taken after the allowed turn-overs, which save snapshots of their own, so that the
        // comparison sees the refused tap alone.
        size_t saved = saves->SaveCount();
        int moves = stats->moves();
        TapStock();  // refused
        EXPECT_EQ(N(waste)->childCount(), 3u);
        EXPECT_EQ(N(stock)->childCount(), 0u);
        EXPECT_EQ(saves->SaveCount(), saved) << "no undo step for nothing";
        EXPECT_EQ(stats->moves(), moves);
        EXPECT_EQ(stock->stockLimit(), 0);
        EXPECT_FALSE(Icon()->activeSelf());
    }
}

TEST_F(StockTest, TapOnAnEmptyStockWithAnEmptyWasteDoesNothing) {
    stock->ResetState();
    // TapStock also checks that the queue is idle again, so a tap with nothing to do may not leave
    // a request open.
    TapStock();
    EXPECT_EQ(stats->moves(), 0);
    EXPECT_EQ(saves->SaveCount(), 0u);
    EXPECT_FALSE(Icon()->activeSelf());
}

TEST_F(StockTest, TheFanSurvivesTheLayoutAndClosesAsSoonAsTheTopCardLeaves) {
    auto cards = FillWaste({CV::Two, CV::Three, CV::Four});
    MakeCard(CC::clubs, CV::Five, N(tableaus[0]));
    // Has the waste refreshed and then lets a frame pass, in which the layout could pull the cards
    // back onto one another.
    N(waste)->SendMessage("RefreshZone");
    Step();
    ExpectFan(cards);

    engine::PointerEventData data;
    data.pointerDrag = N(cards[2]);
    cards[2]->OnBeginDrag(data);
    // The drop comes between the begin and the end of the drag, because it only names the column;
    // the card sets off when the drag ends. The red Four fits on the black Five.
    tableaus[0]->OnDrop(data);
    cards[2]->OnEndDrag(data);
    Advance(0.05f);  // well before the card lands
    EXPECT_NE(N(cards[2])->parent(), N(tableaus[0]));
    // The Three has moved up to 0 and takes input, and the Two lies at -50, although the Four is
    // still on its way.
    ExpectFan({cards[0], cards[1]});
    Advance(0.3f);
    EXPECT_EQ(N(cards[2])->parent(), N(tableaus[0]));
    EXPECT_EQ(stats->score(), Constants::WASTE2TABLEAU_POINTS);
}

TEST_F(StockTest, TheWasteIgnoresDrops) {
    auto cards = FillWaste({CV::Two});
    Card* king = MakeCard(CC::clubs, CV::King, N(tableaus[0]));
    engine::PointerEventData data;
    data.pointerDrag = N(king);
    king->OnBeginDrag(data);
    waste->OnDrop(data);
    // The return point set when the drag began is untouched, so the end of the drag sends the King
    // back to its own column.
    EXPECT_EQ(king->parentToReturnTo, N(tableaus[0]));
    king->OnEndDrag(data);
    Advance(0.3f);
    EXPECT_EQ(N(king)->parent(), N(tableaus[0]));
    EXPECT_EQ(N(waste)->childCount(), 1u);
    EXPECT_EQ(stats->moves(), 0);
}

}  // namespace
