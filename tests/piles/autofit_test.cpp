// Tap-to-move on the real game: where a tapped card goes, in which order the
// piles are tried, and what it carries.
#include <gtest/gtest.h>

#include "assist/ArrangedTableFixture.h"
#include "common/Constants.h"
#include "platform/Log.h"
#include "undo/SaveManager.h"

using namespace klondike;

namespace {

class AutofitTest : public ArrangedTableFixture {
protected:
    // Taps the card as a finger would and waits for the table to rest.
    void TapAndSettle(const std::string& code) {
        Tap(code);
        ASSERT_TRUE(Settle()) << "the tap never ended";
    }
    using Codes_ = std::vector<std::string>;
};

TEST_F(AutofitTest, AnAceGoesToTheFirstEmptyFoundation) {
    Arrange({{"Foundation1", {"AH"}}, {"Foundation2", {"AD"}}, {"Waste", {"9C", "AS"}}, {"Tableau1", {"KS"}}});
    int score = Stats()->score(), vegas = Stats()->vegasScore(), moves = Stats()->moves();
    TapAndSettle("AS");
    EXPECT_EQ(Codes("Foundation3"), Codes_{"AS"});
    EXPECT_EQ(Codes("Waste"), Codes_{"9C"});
    EXPECT_EQ(Stats()->score() - score, Constants::WASTE2FOUNDATIONS_POINTS);
    EXPECT_EQ(Stats()->vegasScore() - vegas, Constants::VEGAS_SCORE_PER_CARD);
    EXPECT_EQ(Stats()->moves() - moves, 1);
    EXPECT_EQ(engine::Log::Count("StartCardAutoFitAnimation :Foundation3"), 1);
}

TEST_F(AutofitTest, FoundationsAreTriedFirstButTakeOnlyAnUncoveredCard) {
    // On top of its column the Five goes up (+10), not onto the black Six.
    Arrange({{"Foundation1", {"AH", "2H", "3H", "4H"}}, {"Tableau1", {"ks", "5H"}}, {"Tableau2", {"6C"}}});
    int score = Stats()->score();
    TapAndSettle("5H");
    EXPECT_EQ(Codes("Foundation1"), (Codes_{"AH", "2H", "3H", "4H", "5H"}));
    EXPECT_EQ(Stats()->score() - score, Constants::TABLEAU2FOUNDATIONS_POINTS + Constants::TURN_OVER_CARD_POINTS);
    EXPECT_EQ(Codes("Tableau1"), Codes_{"KS"});
}

TEST_F(AutofitTest, AFoundationOfAnotherSuitIsSkipped) {
    // The Spade Ace sits on the first foundation; the Two of Hearts belongs on the second.
    Arrange({{"Foundation1", {"AS"}}, {"Foundation2", {"AH"}}, {"Tableau1", {"9C", "2H"}}});
    TapAndSettle("2H");
    EXPECT_EQ(Codes("Foundation1"), Codes_{"AS"});
    EXPECT_EQ(Codes("Foundation2"), (Codes_{"AH", "2H"}));

    // With only a foundation of another suit open, the card stays where it is.
    Arrange({{"Foundation1", {"AS"}}, {"Tableau1", {"9C", "2H"}}});
    EXPECT_FALSE(Board()->TryAutoFitCard(Card("2H")));
    EXPECT_EQ(Codes("Foundation1"), Codes_{"AS"});
    EXPECT_EQ(Codes("Tableau1"), (Codes_{"9C", "2H"}));
}

TEST_F(AutofitTest, ACoveredCardGoesWithItsRunToTheFirstFittingColumn) {
    Arrange({{"Foundation1", {"AH", "2H", "3H", "4H"}},
             {"Tableau1", {"ks", "5H", "4S", "3D"}},
             {"Tableau3", {"6S"}},
             {"Tableau5", {"6C"}}});
    TapAndSettle("5H");
    EXPECT_EQ(Codes("Tableau3"), (Codes_{"6S", "5H", "4S", "3D"}));
    EXPECT_EQ(Codes("Tableau1"), Codes_{"KS"}) << "the uncovered King turned over";
    EXPECT_EQ(Codes("Tableau5"), Codes_{"6C"});
    EXPECT_EQ(Codes("Foundation1"), (Codes_{"AH", "2H", "3H", "4H"}));
}

TEST_F(AutofitTest, KingsMoveToAnEmptyColumnUnlessTheyAlreadyHeadOne) {
    // Heading Tableau1 already: it stays and shakes.
    Arrange({{"Tableau1", {"KH", "QS"}}, {"Tableau2", {"9C"}}});
    TapAndSettle("KH");
    EXPECT_EQ(Codes("Tableau1"), (Codes_{"KH", "QS"}));
    EXPECT_EQ(engine::Log::Count("StartCardAutoFitAnimation :Tableau3"), 0);

    // Lying on face-down cards: it goes, with its Queen, to the first empty column.
    Arrange({{"Tableau1", {"9C"}}, {"Tableau2", {"2d", "KH", "QS"}}, {"Tableau4", {"8D"}}});
    TapAndSettle("KH");
    EXPECT_EQ(Codes("Tableau3"), (Codes_{"KH", "QS"}));
    EXPECT_EQ(Codes("Tableau2"), Codes_{"2D"});
}

TEST_F(AutofitTest, ACardThatFitsNowhereChangesNothing) {
    Arrange({{"Tableau1", {"7H"}}, {"Tableau2", {"7D"}}, {"Foundation1", {"AC"}}});
    size_t snapshots = SaveManager::instance->SaveCount();
    int moves = Stats()->moves();
    EXPECT_FALSE(Board()->TryAutoFitCard(Card("7H")));
    EXPECT_EQ(Codes("Tableau1"), Codes_{"7H"});
    EXPECT_EQ(SaveManager::instance->SaveCount(), snapshots);
    EXPECT_EQ(Stats()->moves(), moves);
    EXPECT_EQ(engine::Log::Count("StartCardAutoFitAnimation :Tableau2"), 0);
}

}  // namespace
