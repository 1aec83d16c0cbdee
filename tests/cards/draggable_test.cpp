// Placement: the flight to a return point, the landing, carried cards.
#include <gtest/gtest.h>

#include "cards/CardTableFixture.h"

using namespace klondike;
using CV = Enums::CardValue;
using CC = Enums::CardColor;

namespace {

// Adds nothing to the fixture; the empty subclass only gives these tests a suite name of their
// own.
class PlacementTest : public CardTableFixture {};

TEST_F(PlacementTest, FlightLocksThePileLandsAndRunsTheCallbackOnceOneFrameLater) {
    MakeCard(CC::clubs, CV::King, N(tableaus[0]));
    MakeCard(CC::hearts, CV::Queen, N(tableaus[0]));
    Card* jack = MakeCard(CC::spades, CV::Jack, N(tableaus[1]));
    Step();

    // Captured by reference, so it counts every run of the callback until the end of the test,
    // including one wrongly repeated by the second move.
    int calls = 0;
    jack->SetReturnPoint(N(tableaus[0]), tableaus[0]->CalculatePosition(jack->size.y));
    jack->RegisterOnAnimationFinishCB([&] { ++calls; });
    float start = engine::Time::time;
    jack->MoveCard(0.2f);

    // Locked for half the flight from its start.
    EXPECT_FALSE(tableaus[0]->canvasGroup->blocksRaycasts);
    // Half of the 0.2 s flight is 0.1 s: 0.08 s is still inside the lock, and the next 0.03 s
    // brings the total to 0.11 s, just past it.
    Advance(0.08f);
    EXPECT_FALSE(tableaus[0]->canvasGroup->blocksRaycasts);
    Advance(0.03f);
    EXPECT_TRUE(tableaus[0]->canvasGroup->blocksRaycasts);

    while (N(jack)->parent() != N(tableaus[0]) && engine::Time::time < start + 1.0f) Step();
    float landed = engine::Time::time - start;
    // Landing may come no earlier than the flight time, less a float tolerance, and at most two
    // and a half sixtieths of a second late, about 0.242 s in all.
    EXPECT_GE(landed, 0.2f - 1e-4f);
    EXPECT_LE(landed, 0.2f + 2.5f / 60.0f);
    // The king and queen hold indices 0 and 1, so the jack lands on top at 2.
    EXPECT_EQ(N(jack)->GetSiblingIndex(), 2);
    EXPECT_TRUE(TakesInput(jack));
    EXPECT_EQ(calls, 0) << "the callback waits for the end of the landing, one frame later";

    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(jack->lastGoodParametres.lastParent.Get(), N(tableaus[0]));
    EXPECT_EQ(jack->lastGoodParametres.lastChildOrder, 2);
    EXPECT_FALSE(jack->lastGoodParametres.isReverse);

    // A later move that registers nothing does not run the old callback again.
    jack->SetReturnPoint(N(tableaus[1]), glm::vec3(0.0f));
    jack->MoveCard(0.2f);
    // Twice the flight time, which leaves room for the landing and for the later frame in which a
    // callback would run.
    Advance(0.4f);
    EXPECT_EQ(N(jack)->parent(), N(tableaus[1]));
    EXPECT_EQ(calls, 1);
}

TEST_F(PlacementTest, CardsArrivingAtTheStockGoUnderneathFaceDownAndTakeNoInput) {
    MakeCard(CC::clubs, CV::Two, N(stock), false);
    Card* first = MakeCard(CC::hearts, CV::Five, N(tableaus[0]));
    Card* second = MakeCard(CC::spades, CV::Nine, N(tableaus[1]));
    // Both flights are started before time advances, so the two cards are in the air together.
    for (Card* card : {first, second}) {
        card->SetReturnPoint(N(stock), glm::vec3(0.0f));
        card->MoveCard(0.1f);
    }
    Advance(0.3f);

    // Each arrival goes to index 0: the five slides under the two, then the nine under the five,
    // which reverses the order of arrival.
    EXPECT_EQ(Names(N(stock)), (std::vector<std::string>{"spades_Nine", "hearts_Five", "clubs_Two"}));
    for (Card* card : {first, second}) {
        EXPECT_TRUE(card->isReversed());
        EXPECT_FALSE(TakesInput(card));
        EXPECT_EQ(card->lastGoodParametres.lastParent.Get(), N(stock));
        EXPECT_TRUE(card->lastGoodParametres.isReverse);
    }
}

TEST_F(PlacementTest, CarriedCardsFollowTheCarrierIntoThePileInTheirOrderAndRecordThemselves) {
    MakeRun(CC::spades, 9, 13, N(tableaus[0]), false);  // five cards
    MakeCard(CC::clubs, CV::King, N(tableaus[1]), false);
    Card* eight = MakeCard(CC::hearts, CV::Eight, N(tableaus[1]));
    MakeCard(CC::clubs, CV::Seven, N(tableaus[1]));
    MakeCard(CC::diamonds, CV::Six, N(tableaus[1]));
    MakeCard(CC::spades, CV::Five, N(tableaus[1]));
    Step();

    // The cards lying on the eight become its direct children, lowest first; the king under it
    // stays in the pile.
    eight->ParentCardsBelow();
    ASSERT_EQ(Names(N(eight)), (std::vector<std::string>{"clubs_Seven", "diamonds_Six", "spades_Five"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(N(eight)->GetChild(i)->localPosition().y, -(i + 1) * kStep, 1e-3f) << i;

    eight->SetReturnPoint(N(tableaus[0]), tableaus[0]->CalculatePosition(eight->size.y));
    eight->MoveCard(0.2f);
    Advance(0.3f);

    auto names = Names(N(tableaus[0]));
    // Five cards were there and four arrive: the eight at index 5, its carried cards at 6 to 8.
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 5, names.end()),
              (std::vector<std::string>{"hearts_Eight", "clubs_Seven", "diamonds_Six", "spades_Five"}));
    // The carried cards end as siblings of the eight in the pile, not as its children.
    EXPECT_EQ(N(eight)->childCount(), 0u);
    // Starts at 6 to check the carried cards alone: each must record its own index, though
    // MoveCard was called only on the eight.
    for (int i = 6; i < 9; ++i) {
        auto* card = N(tableaus[0])->GetChild(i)->GetComponent<Card>();
        EXPECT_EQ(card->lastGoodParametres.lastParent.Get(), N(tableaus[0])) << i;
        EXPECT_EQ(card->lastGoodParametres.lastChildOrder, i);
    }
}

TEST_F(PlacementTest, ParentCardsBelowTakesOnlyTheCardsLyingOnTheCard) {
    auto column = MakeRun(CC::hearts, 1, 7, N(tableaus[0]));
    Step();

    // The last card has nothing on it, so the call must change neither the card nor the column.
    column.back()->ParentCardsBelow();
    EXPECT_EQ(N(column.back())->childCount(), 0u);
    EXPECT_EQ(N(tableaus[0])->childCount(), 7u);

    column.front()->ParentCardsBelow();
    ASSERT_EQ(N(column.front())->childCount(), 6u);
    EXPECT_EQ(N(tableaus[0])->childCount(), 1u);
    for (int i = 0; i < 6; ++i) {
        // All six hang directly from the front card rather than in a chain, so each offset is a
        // multiple of the step measured from that card.
        EXPECT_EQ(N(column.front())->GetChild(i), N(column[i + 1]));
        EXPECT_NEAR(N(column[i + 1])->localPosition().y, -(i + 1) * kStep, 1e-3f);
        EXPECT_NEAR(N(column[i + 1])->localPosition().x, 0.0f, 1e-3f);
    }
}

TEST_F(PlacementTest, StackingStepFollowsTheOrientation) {
    Card* card = MakeCard(CC::clubs, CV::Ace, N(tableaus[0]));
    EXPECT_EQ(card->GetLocalPosition(0, 180.0f), glm::vec3(0.0f));
    // Index 2 lies two steps down: 52.2222 each in portrait, 41 each once the flag is cleared.
    EXPECT_NEAR(card->GetLocalPosition(2, 180.0f).y, -104.4444f, 1e-3f);
    ScreenOrientationSwitcher::isPortrait = false;
    EXPECT_NEAR(card->GetLocalPosition(2, 180.0f).y, -82.0f, 1e-3f);
}

TEST_F(PlacementTest, AnInactiveCardIgnoresMoveCardEntirely) {
    Card* card = MakeCard(CC::clubs, CV::King, N(tableaus[1]));
    int calls = 0;
    card->SetReturnPoint(N(tableaus[0]), glm::vec3(0.0f));
    card->RegisterOnAnimationFinishCB([&] { ++calls; });
    N(card)->SetActive(false);
    // Counted after the card is deactivated, so the comparison covers only what MoveCard itself
    // starts.
    size_t routines = scene.RoutineCount();

    card->MoveCard(0.2f);
    EXPECT_EQ(scene.RoutineCount(), routines);
    // Checked before any time passes, because a real flight locks its target pile as soon as
    // MoveCard is called.
    EXPECT_TRUE(tableaus[0]->canvasGroup->blocksRaycasts);
    Advance(0.5f);
    EXPECT_EQ(N(card)->parent(), N(tableaus[1]));
    EXPECT_EQ(calls, 0);
}

TEST_F(PlacementTest, MoveToADestinationFliesThereButParentsUnderTheReturnPoint) {
    Card* card = MakeCard(CC::clubs, CV::King, N(tableaus[1]));
    engine::Node* marker = root->CreateChild("Marker");
    marker->SetPosition({400.0f, 500.0f, 0.0f});
    card->SetReturnPoint(pool, glm::vec3(10.0f, -20.0f, 0.0f));

    card->MoveCard(0.2f, marker);
    Advance(0.3f);
    EXPECT_EQ(N(card)->parent(), pool);
    // The return point's local offset is added to the marker's position, not the pool's: 400 + 10
    // = 410 and 500 - 20 = 480. Changing the parent to the pool must not shift the card from
    // there.
    EXPECT_NEAR(N(card)->position().x, 410.0f, 1e-3f);
    EXPECT_NEAR(N(card)->position().y, 480.0f, 1e-3f);
}

}  // namespace
