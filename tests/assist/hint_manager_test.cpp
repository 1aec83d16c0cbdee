/*
 * Checks hints on arranged tables in two halves, the search for moves and the show that plays
 * them. The search tests lay out cards with Arrange, run SearchForPossibilitiesOfMove and compare
 * FoundMoves with an expected list, in which order counts. The show tests start TryHint and then
 * step frames, because the slides, pauses and dimming spread over game time. There a node under
 * undoHolder means that it is lifted, so the tests follow the show by watching its parent. They
 * end by checking that the show has let go of the table: board unlocked and, in most of them, dim
 * at zero or queue idle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/ArrangedTableFixture.h"
#include "platform/Input.h"
#include "screen/BehaviourSettings.h"

using klondike::HintManager;
using Strings = std::vector<std::string>;

namespace {

class HintSearchTest : public ArrangedTableFixture {};

// ---------------------------------------------------------------- the search

struct SearchCase {
    // Goes to SCOPED_TRACE, so a failure inside the shared loop names its row.
    const char* name;
    // Pile name to card codes. Columns, waste and foundations list the top card last, and a
    // lowercase suit means face down: {"9c", "KD"} is a King lying on a hidden Nine.
    ArrangedTableFixture::Layout layout;
    bool searchAll;
    // Written as "card -> target", where the target is the top card of the pile or, for an empty
    // pile, the pile's name.
    Strings expected;
};

TEST_F(HintSearchTest, FindsEveryFittingDestinationInTheSearchOrder) {
    // In the King row the face-down fillers leave just Tableau1 and Tableau3 empty. KS heads its
    // own column and gets no move, while KD lies on a hidden card, so KH and KD give 2 * 2 = 4
    // moves. In the mixed row 2D comes first, to its foundation and then to 3C, before AS and 7H
    // from the columns.
    const std::vector<SearchCase> cases = {
        {"an Ace on the waste goes to each empty foundation, in foundation order",
         {{"Waste", {"AC"}}, {"Foundation1", {"AD"}}, {"Foundation2", {"AH"}}},
         false,
         {"AC -> Foundation3", "AC -> Foundation4"}},
        {"a red Five on the waste fits both black Sixes, in column order",
         {{"Waste", {"5H"}}, {"Tableau2", {"6S"}}, {"Tableau3", {"6D"}}, {"Tableau5", {"6C"}}},
         false,
         {"5H -> 6S", "5H -> 6C"}},
        {"a King goes to each empty column but not from the head of its own",
         {{"Waste", {"KH"}}, {"Tableau2", {"KS"}}, {"Tableau4", {"9c", "KD"}},
          {"Tableau5", {"8d"}}, {"Tableau6", {"7d"}}, {"Tableau7", {"6d"}}},
         false,
         {"KH -> Tableau1", "KH -> Tableau3", "KD -> Tableau1", "KD -> Tableau3"}},
        {"waste first, then the column tops to the foundations, then every face-up column card",
         {{"Waste", {"9C", "2D"}},
          {"Foundation1", {"AD"}},
          {"Tableau1", {"9s", "AS"}},
          {"Tableau2", {"3C"}},
          {"Tableau3", {"8S", "7H"}},
          {"Tableau4", {"8C"}}},
         false,
         {"2D -> AD", "2D -> 3C", "AS -> Foundation2", "AS -> Foundation3", "AS -> Foundation4", "7H -> 8C"}},
        {"only the waste's top card unless the whole waste is searched",
         {{"Waste", {"4D", "TC"}}, {"Tableau1", {"5S"}}},
         false,
         {}},
        {"the whole search takes every waste card and every stock card, drawn next or not",
         {{"Waste", {"4D", "TC"}}, {"Stock", {"QH", "JS", "4H"}}, {"Tableau1", {"5S"}}},
         true,
         {"4D -> 5S", "4H -> 5S"}},
        {"a card buried in a column moves with the cards on it",
         {{"Tableau1", {"kc", "9H", "8S"}}, {"Tableau2", {"TC"}}, {"Tableau3", {"9D"}}},
         false,
         {"9H -> TC", "8S -> 9D", "9D -> TC"}},
        {"the foundation's own pile and suit are respected",
         {{"Foundation1", {"AC", "2C"}}, {"Tableau1", {"3D"}}, {"Tableau2", {"3C"}}},
         false,
         {"3C -> 2C"}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one table, so this relies on Arrange replacing whatever the row before
        // left there.
        Arrange(c.layout);
        bool found = hints->SearchForPossibilitiesOfMove(c.searchAll);
        EXPECT_EQ(FoundMoves(), c.expected);
        // The return value must agree with the list: false for the one row that expects no moves,
        // true for the others.
        EXPECT_EQ(found, !c.expected.empty());
    }
}

TEST_F(HintSearchTest, ATableauMoveAimsOneStackingStepBelowTheTargetInSceneUnits) {
    Arrange({{"Waste", {"5H"}}, {"Tableau2", {"6S"}}});
    ASSERT_TRUE(hints->SearchForPossibilitiesOfMove(false));
    // 5H onto 6S is the single move of this layout. The search result is asserted first because
    // front needs a non-empty list.
    const HintManager::HintMove& move = hints->hintMoves.front();
    float scale = klondike::BehaviourSettings::instance->GetScaleFactor();
    ASSERT_FLOAT_EQ(scale, 0.5f) << "a 540x960 screen";
    ASSERT_FLOAT_EQ(Card("6S")->size.y, 180.0f);
    // The step is converted to scene units by the scale: -52.2222 * 0.5 = -26.1111, negative being
    // downwards.
    EXPECT_NEAR(move.offset.y, -52.2222f * scale, 1e-3f);
    EXPECT_EQ(move.offset.x, 0.0f);
    EXPECT_TRUE(move.parentCardsBelow);
}

TEST_F(HintSearchTest, NoMoveBackOntoTheCardJustLeft) {
    // The red Five was just moved from the black Six of Tableau1 onto the one of Tableau2.
    Arrange({{"Tableau1", {"6S"}}, {"Tableau2", {"6C", "5H"}}});
    // Sets by hand the record that a drag leaves behind: the face-up card that the moved card was
    // lying on.
    Card("5H")->lastGoodParametres.lastCardAbove = Card("6S");
    EXPECT_FALSE(hints->SearchForPossibilitiesOfMove(false));
    EXPECT_EQ(FoundMoves(), Strings{});
    // Without that record the same table offers the move back.
    Card("5H")->lastGoodParametres.lastCardAbove.Reset();
    EXPECT_TRUE(hints->SearchForPossibilitiesOfMove(false));
    EXPECT_EQ(FoundMoves(), Strings{"5H -> 6S"});
}

TEST_F(HintSearchTest, TheCandidateListsFollowTheBoardQueries) {
    Arrange({{"Waste", {"4D", "TC"}}, {"Stock", {"QH"}}, {"Tableau3", {"2s", "5S"}}, {"Foundation2", {"AH"}}});
    klondike::HintPossibilities narrow(false);
    // Asserted before use, because the list may be absent and the next line dereferences it.
    ASSERT_TRUE(narrow.possibleWasteCards);
    // TC alone. The wide search further down also counts 4D beneath it.
    EXPECT_EQ(narrow.possibleWasteCards->size(), 1u);
    EXPECT_FALSE(narrow.possibleStockCards) << "absent unless the whole stock is searched";
    // Seven columns less Tableau3, and four foundations less Foundation2 on the next line.
    EXPECT_EQ(narrow.possibleEmptyTableau.size(), 6u);
    EXPECT_EQ(narrow.possibleEmptyFoundation.size(), 3u);
    ASSERT_TRUE(narrow.possibleCardsTableau);
    EXPECT_EQ(narrow.possibleCardsTableau->size(), 1u) << "face-up column cards only";
    klondike::HintPossibilities wide(true);
    EXPECT_EQ(wide.possibleWasteCards->size(), 2u);
    ASSERT_TRUE(wide.possibleStockCards);
    EXPECT_EQ(wide.possibleStockCards->size(), 1u);

    wide.DebugInfo();
    // These must match the logged text letter for letter, so a change of wording in DebugInfo has
    // to be made here too.
    for (const char* heading : {"Possbile tableaus cards", "Possbile empty tableaus", "Possbile foundation cards",
                                "Possbile empty founds", "Possbile waste card", "Possbile stock card"})
        EXPECT_TRUE(engine::Log::Contains(heading)) << heading;
    EXPECT_TRUE(engine::Log::Contains("Tableau1"));
}

// ---------------------------------------------------------------- the show

class HintShowTest : public ArrangedTableFixture {
protected:
    // When (game time) each lift of card under the "UndoHolder" layer began.
    std::vector<float> LiftTimes(klondike::Card* card, float seconds) {
        std::vector<float> lifts;
        // Starts false and is compared before the first Step, so a card that is already lifted on
        // entry counts as a lift at the entry time.
        bool wasLifted = false;
        float until = engine::Time::time + seconds;
        while (engine::Time::time < until) {
            bool lifted = card->node()->IsChildOf(undoHolder);
            if (lifted && !wasLifted) lifts.push_back(engine::Time::time);
            wasLifted = lifted;
            Step();
        }
        return lifts;
    }
};

TEST_F(HintShowTest, EachMoveSlidesForHalfASecondAndThePauseBetweenIsAFifth) {
    // With Aces on two foundations, AC has exactly two moves, to Foundation3 and Foundation4,
    // which gives one pause to measure.
    Arrange({{"Waste", {"AC"}}, {"Foundation1", {"AD"}}, {"Foundation2", {"AH"}}});
    klondike::Card* ace = Card("AC");
    glm::vec3 home = ace->node()->position();
    float start = engine::Time::time;
    hints->TryHint();
    EXPECT_TRUE(hints->isInHintMode);
    EXPECT_TRUE(BoardLocked());
    EXPECT_EQ(queue->animationStatus, klondike::AnimationStatus::inProgress);
    EXPECT_TRUE(ace->node()->IsChildOf(undoHolder)) << "lifted at once, above the dimmed table";

    // The first flight ends at the third foundation.
    engine::Node* f3 = Pile("Foundation3");
    // Keeps the position from the last frame in the air. Once the loop ends the card is already
    // back in the waste, so its own position no longer tells where the flight ended.
    glm::vec3 last = ace->node()->position();
    while (ace->node()->IsChildOf(undoHolder)) {
        last = ace->node()->position();
        Step();
    }
    EXPECT_NEAR(glm::distance(glm::vec2(last), glm::vec2(f3->position())), 0.0f, 2.0f);
    EXPECT_EQ(Codes("Waste"), Strings{"AC"}) << "back in its own pile after each move";
    // Three frames let the card settle at home and still fall well inside the 0.2 s pause.
    Step(3);
    EXPECT_NEAR(glm::distance(ace->node()->position(), home), 0.0f, 1.0f);

    // The window opens about 0.05 s after the landing, so the second lift comes near 0.15 and ends
    // near 0.65. A surplus third move would begin near 0.85 and show up as a second entry.
    std::vector<float> lifts = LiftTimes(ace, 1.0f);
    ASSERT_EQ(lifts.size(), 1u) << "the second move";
    // 0.5 s flight, the landing's frame, then 0.2 s.
    EXPECT_NEAR(lifts[0] - start, 0.5f + 0.2f, 3.0f / 60.0f);
    ASSERT_TRUE(StepUntil([&] { return !hints->isInHintMode; }));
    // Hint mode can end before the table is bright again, so half a second more passes before the
    // dim is compared with zero.
    Step(30);
    EXPECT_FALSE(BoardLocked());
    EXPECT_FLOAT_EQ(hintDim->currentDim(), 0.0f);
    EXPECT_TRUE(queue->IsIdle());
    EXPECT_EQ(Codes("Waste"), Strings{"AC"});
    EXPECT_EQ(Codes("Foundation3"), Strings{});
}

TEST_F(HintShowTest, TheShowDimsTheTableUnderTheLiftedCard) {
    Arrange({{"Waste", {"5H"}}, {"Tableau2", {"6S"}}});
    hints->TryHint();
    // A third of a second, still inside the first half-second slide.
    Step(20);
    EXPECT_GT(hintDim->currentDim(), 0.5f);
    ASSERT_TRUE(StepUntil([&] { return !hints->isInHintMode; }));
    Step(30);
    EXPECT_FLOAT_EQ(hintDim->currentDim(), 0.0f);
}

TEST_F(HintShowTest, ATapLetsTheCurrentMoveFinishAndShowsNoMore) {
    Arrange({{"Tableau1", {"AC"}}, {"Tableau2", {"AD"}}, {"Tableau3", {"AH"}}});
    hints->TryHint();
    // Three Aces times four empty foundations make 12 moves, and the move being shown has already
    // left the list, so 11 remain.
    ASSERT_EQ(hints->hintMoves.size(), 3u * 4u - 1u) << "the first of twelve moves is on screen";
    klondike::Card* first = Card("AC");
    Step(10);
    game->TapAt({270, 480});  // any tap, over the dimmed table
    // The flag drops at the tap while the card is still in flight, so from here on the end of the
    // move has to be read from the card's parent.
    EXPECT_FALSE(hints->isInHintMode);
    EXPECT_TRUE(first->node()->IsChildOf(undoHolder)) << "the move on screen goes on";
    ASSERT_TRUE(StepUntil([&] { return !first->node()->IsChildOf(undoHolder); }));
    EXPECT_EQ(Codes("Tableau1"), Strings{"AC"});
    // Half a second outlasts the 0.2 s pause but not the slide after it, so a further move would
    // be caught with its card still lifted.
    Step(30);
    for (const char* code : {"AC", "AD", "AH"}) EXPECT_FALSE(Card(code)->node()->IsChildOf(undoHolder)) << code;
    EXPECT_FALSE(BoardLocked());
    EXPECT_FLOAT_EQ(hintDim->currentDim(), 0.0f);
    EXPECT_TRUE(queue->IsIdle());
}

TEST_F(HintShowTest, WithNoMoveTheNextStockCardIsLiftedAndPutBack) {
    // KD heads its own column, so the empty columns are no moves for it, and neither stock card
    // fits on it. That leaves showing the draw from the stock.
    Arrange({{"Stock", {"9h", "3s"}}, {"Tableau1", {"KD"}}});
    klondike::Card* next = Card("9H");
    hints->TryHint();
    EXPECT_EQ(FoundMoves(), Strings{}) << "the stock move is on screen";
    EXPECT_TRUE(next->node()->IsChildOf(undoHolder));
    EXPECT_FALSE(engine::Log::Contains("No hints!"));
    ASSERT_TRUE(StepUntil([&] { return !hints->isInHintMode; }));
    Step(30);
    EXPECT_EQ(Codes("Stock"), (Strings{"9h", "3s"})) << "back on top of the stock, face down";
    EXPECT_FALSE(BoardLocked());
}

TEST_F(HintShowTest, WithNoMoveAndAnEmptyStockTheStockHighlightIsLiftedAndPutBackFirst) {
    Arrange({{"Waste", {"9H"}}, {"Tableau1", {"KD"}}});
    engine::Node* graphics = StockPile()->stockGraphics();
    ASSERT_NE(graphics, nullptr);
    engine::Node* home = graphics->parent();
    hints->TryHint();
    EXPECT_TRUE(graphics->IsChildOf(undoHolder));
    // 25 frames are about 0.42 s, before the half second is up. The 10 frames after them bring it
    // to about 0.58 s, past it.
    Step(25);
    EXPECT_TRUE(graphics->IsChildOf(undoHolder)) << "held up for half a second";
    Step(10);
    EXPECT_EQ(graphics->parent(), home);
    // The place among the siblings is checked besides the parent, since moving a node out and back
    // can change its order.
    EXPECT_EQ(graphics->GetSiblingIndex(), 0);
    ASSERT_TRUE(StepUntil([&] { return !hints->isInHintMode; }));
    Step(30);
    EXPECT_FALSE(BoardLocked());
    EXPECT_TRUE(queue->IsIdle());
}

TEST_F(HintShowTest, NothingAtAllLogsNoHintsAndEndsTheRequestAtOnce) {
    // Unlike the test above, the waste is empty too, so there is neither a card to draw nor a
    // waste to turn over.
    Arrange({{"Tableau1", {"KD"}}});
    hints->TryHint();
    EXPECT_TRUE(engine::Log::Contains("No hints!"));
    EXPECT_FALSE(hints->isInHintMode);
    EXPECT_FALSE(BoardLocked());
    EXPECT_TRUE(queue->IsIdle());
    Step(10);
    EXPECT_FLOAT_EQ(hintDim->currentDim(), 0.0f) << "nothing is dimmed";
}

TEST_F(HintShowTest, ANewDealDuringTheShowBrightensTheTableAgain) {
    Arrange({{"Waste", {"AC"}}, {"Foundation1", {"AD"}}});
    hints->TryHint();
    // Ten frames are a sixth of a second, so the deal arrives while the Ace is in the air.
    Step(10);
    Board()->NewGame();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(hints->isInHintMode);
    EXPECT_FLOAT_EQ(hintDim->currentDim(), 0.0f);
    EXPECT_FALSE(BoardLocked());
}

}  // namespace
