// Tableau and foundation rules, points and move counts.
#include <gtest/gtest.h>

#include "cards/CardTableFixture.h"
#include "platform/Log.h"

using namespace klondike;
using CV = Enums::CardValue;
using CC = Enums::CardColor;

namespace {

// Calls OnDrop directly in most tests, without a pointer or a flight. A drop does not move the
// card into the pile: it decides, counts the move and points, and names the pile the card is to go
// to. The tests therefore read the verdict from the card's return point and the rest from the
// statistics.
class RulesTest : public CardTableFixture {
protected:
    // The drop of a card lifted from `from`, as its drag begin records it.
    void DropFrom(Card* card, engine::Node* from, DropZone* to) {
        // Both records are needed: previousParent tells the scoring where the card came from, and
        // the return point is what a refused card keeps. OnDrop overwrites the latter only when it
        // accepts the card.
        card->previousParent = from;
        card->SetReturnPoint(from, glm::vec3(0.0f));
        to->OnDrop(card);
    }
    // Proves something only if the card came from another pile. After a drop back on its own pile
    // the return point names that pile anyway.
    bool Accepted(Card* card, DropZone* to) { return card->parentToReturnTo == N(to); }
};

TEST_F(RulesTest, WhichCardsAColumnAndAFoundationTake) {
    struct Case {
        const char* name;
        bool foundation;
        std::vector<std::pair<CC, CV>> pile;
        std::pair<CC, CV> dropped;
        bool accepted;
    };
    const Case cases[] = {
        {"King on empty column", false, {}, {CC::spades, CV::King}, true},
        {"Queen on empty column", false, {}, {CC::spades, CV::Queen}, false},
        {"red Six on black Seven", false, {{CC::clubs, CV::Seven}}, {CC::hearts, CV::Six}, true},
        {"red Six on red Seven", false, {{CC::diamonds, CV::Seven}}, {CC::hearts, CV::Six}, false},
        {"black Six on black Seven", false, {{CC::clubs, CV::Seven}}, {CC::spades, CV::Six}, false},
        {"red Five on black Seven", false, {{CC::clubs, CV::Seven}}, {CC::hearts, CV::Five}, false},
        {"Ace on empty foundation", true, {}, {CC::hearts, CV::Ace}, true},
        {"Two on empty foundation", true, {}, {CC::hearts, CV::Two}, false},
        {"hearts Two on hearts Ace", true, {{CC::hearts, CV::Ace}}, {CC::hearts, CV::Two}, true},
        {"diamonds Two on hearts Ace", true, {{CC::hearts, CV::Ace}}, {CC::diamonds, CV::Two}, false},
        {"hearts Three on hearts Ace", true, {{CC::hearts, CV::Ace}}, {CC::hearts, CV::Three}, false},
    };
    int column = 0, foundation = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case takes the next pile. The six column cases use tableaus[0] to tableaus[5] and
        // so never meet tableaus[6], which serves as the origin below; a seventh would land on its
        // own origin. The fifth foundation case wraps round to foundations[0], so a pile is
        // emptied before it is filled.
        DropZone* to = c.foundation ? static_cast<DropZone*>(foundations[foundation++ % 4])
                                    : static_cast<DropZone*>(tableaus[column++ % 7]);
        while (N(to)->childCount()) N(to)->GetChild(0)->SetParent(pool, true);
        for (auto [color, value] : c.pile) MakeCard(color, value, N(to));
        Card* card = MakeCard(c.dropped.first, c.dropped.second, pool);
        int moves = stats->moves();
        DropFrom(card, N(tableaus[6]), to);
        EXPECT_EQ(Accepted(card, to), c.accepted);
        EXPECT_EQ(stats->moves(), moves + (c.accepted ? 1 : 0));
    }
}

TEST_F(RulesTest, PointsOfEachMoveKindInBothScores) {
    struct Case {
        const char* name;
        int from;  // 0 waste, 1 column, 2 foundation
        bool toFoundation;
        int score, vegas;
    };
    // In Vegas scoring the target decides alone when it is a foundation: 5 from the waste, a
    // column or another foundation. The normal score also looks at the origin, giving 15, 10 and 0
    // for the same three moves. Taking a card down from a foundation costs points in both.
    const Case cases[] = {
        {"waste to column", 0, false, 5, 0},          {"foundation to column", 2, false, -15, -5},
        {"column to column", 1, false, 0, 0},         {"waste to foundation", 0, true, 15, 5},
        {"column to foundation", 1, true, 10, 5},     {"foundation to foundation", 2, true, 0, 5},
    };
    // Indexed by Case::from, so the order must match the one given there. The column and the
    // foundation are number 1 because the targets are number 0, and a drop on the pile of origin
    // would not count as a move.
    engine::Node* sources[] = {N(waste), N(tableaus[1]), N(foundations[1])};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A King onto an empty column, an Ace onto an empty foundation.
        DropZone* to = c.toFoundation ? static_cast<DropZone*>(foundations[0]) : static_cast<DropZone*>(tableaus[0]);
        Card* card = MakeCard(CC::clubs, c.toFoundation ? CV::Ace : CV::King, pool);
        int score = stats->score(), vegas = stats->vegasScore(), moves = stats->moves();
        DropFrom(card, sources[c.from], to);
        EXPECT_TRUE(Accepted(card, to));
        EXPECT_EQ(stats->score() - score, c.score);
        EXPECT_EQ(stats->vegasScore() - vegas, c.vegas);
        EXPECT_EQ(stats->moves() - moves, 1);
        N(card)->SetParent(pool, true);
    }
}

TEST_F(RulesTest, AFoundationTakesSingleCardsOnly) {
    MakeRun(CC::hearts, 1, 6, N(foundations[0]));
    Card* seven = MakeCard(CC::hearts, CV::Seven, N(tableaus[0]));
    MakeCard(CC::spades, CV::Six, N(tableaus[0]));
    // Hangs the Six under the Seven, as when a run is lifted. The Seven alone would fit on the
    // hearts Six, so the refusal can only come from the card it carries.
    seven->ParentCardsBelow();
    DropFrom(seven, N(tableaus[0]), foundations[0]);
    EXPECT_FALSE(Accepted(seven, foundations[0]));
    EXPECT_EQ(stats->moves(), 0);

    // Takes the Six off again. Nothing else has changed, so the second drop shows that the carried
    // card was the obstacle.
    N(seven)->GetChild(0)->SetParent(N(tableaus[0]), true);
    DropFrom(seven, N(tableaus[0]), foundations[0]);
    EXPECT_TRUE(Accepted(seven, foundations[0]));
    // The total can be compared directly, because the refused drop before it scored nothing.
    EXPECT_EQ(stats->score(), Constants::TABLEAU2FOUNDATIONS_POINTS);
}

// Lifted and put back on the same pile: no move, and above all no Vegas
// dollars, since the returning drag also throws its snapshot away.
TEST_F(RulesTest, ADropBackOnThePileTheCardCameFromIsNoMove) {
    MakeCard(CC::hearts, CV::Ace, N(foundations[0]));
    Card* two = MakeCard(CC::hearts, CV::Two, pool);
    MakeCard(CC::clubs, CV::Seven, N(tableaus[0]));
    Card* six = MakeCard(CC::hearts, CV::Six, pool);
    int vegas = stats->vegasScore();
    // Both cards would fit by rank and colour, the Two on its Ace and the red Six on the black
    // Seven. Only the comparison of origin and target keeps these drops from counting as moves.
    DropFrom(two, N(foundations[0]), foundations[0]);
    DropFrom(six, N(tableaus[0]), tableaus[0]);
    EXPECT_EQ(two->parentToReturnTo, N(foundations[0]));
    EXPECT_EQ(two->offsetToMove, glm::vec3(0.0f)) << "the return point still names the card's own place";
    EXPECT_EQ(stats->vegasScore(), vegas);
    EXPECT_EQ(stats->moves(), 0);
}

TEST_F(RulesTest, BadDropsAreLoggedAndScoreNothing) {
    engine::Log::Clear();
    // OnDrop also takes pointer event data; the cast selects the version for a card. Each of the
    // two pile kinds must log the message once, which makes the count 2.
    tableaus[0]->OnDrop(static_cast<Card*>(nullptr));
    foundations[0]->OnDrop(static_cast<Card*>(nullptr));
    EXPECT_EQ(engine::Log::Count("There is no Card component in dropped object"), 2);

    // A card with no recorded origin: no points, but the move still counts.
    Card* king = MakeCard(CC::hearts, CV::King, pool);
    // Whether the King may land depends on the target pile alone, so the missing origin costs only
    // the points.
    king->previousParent = nullptr;
    tableaus[0]->OnDrop(king);
    EXPECT_TRUE(engine::Log::Contains("CalculatePoints - Previous parent is empty Tableau1 : hearts_King"));
    EXPECT_TRUE(Accepted(king, tableaus[0]));
    EXPECT_EQ(stats->score(), 0);
    EXPECT_EQ(stats->moves(), 1);
}

TEST_F(RulesTest, TheDropHandlerClearsExtraTargetsBeforeReadingTheTopCard) {
    Card* seven = MakeCard(CC::clubs, CV::Seven, N(tableaus[0]));
    Card* six = MakeCard(CC::hearts, CV::Six, N(tableaus[1]));
    engine::PointerEventData data;
    data.pointerDrag = N(six);
    six->OnBeginDrag(data);  // lifts it and grows every pile's extra target
    ASSERT_EQ(N(tableaus[0])->childCount(), 2u) << "the column's extra target lies on the Seven";
    ASSERT_EQ(N(tableaus[0])->GetChild(0), N(seven));

    // The target is the column's last child at this moment. If the handler looked for the top card
    // first, it would find the target instead of the Seven. Afterwards one child is left, the
    // Seven, because the accepted Six has not yet been moved into the column.
    tableaus[0]->OnDrop(data);
    EXPECT_TRUE(Accepted(six, tableaus[0]));
    EXPECT_EQ(N(tableaus[0])->childCount(), 1u);
}

TEST_F(RulesTest, CompletenessQueries) {
    auto hearts = MakeRun(CC::hearts, 1, 12, N(foundations[0]));
    EXPECT_FALSE(foundations[0]->CheckIsFoundationComplete());
    MakeCard(CC::hearts, CV::King, N(foundations[0]));
    EXPECT_TRUE(foundations[0]->CheckIsFoundationComplete());

    // An empty column counts as fully exposed, since there is no face-down card in it.
    EXPECT_TRUE(tableaus[0]->CheckIfTableauHasAllCardExposed());
    // Three ascending spades are no legal column, yet the answer stays true: only the faces
    // matter, not the order. One face-down card is then enough to turn it to false.
    MakeRun(CC::spades, 5, 7, N(tableaus[0]));
    EXPECT_TRUE(tableaus[0]->CheckIfTableauHasAllCardExposed());
    MakeCard(CC::clubs, CV::Two, N(tableaus[0]), false);
    EXPECT_FALSE(tableaus[0]->CheckIfTableauHasAllCardExposed());
}

}  // namespace
