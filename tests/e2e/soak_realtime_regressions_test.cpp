// Faults that real-time play showed and the fixed 1/60 s frames of the
// driver hid: input in the middle of flights and landings, the deal's last
// stock cards still landing, extra drop targets taken for cards, and rules
// that raced a wait against a flight. Each is cut down to the steps that show it.
#include <string>
#include <vector>

#include "assist/Autocomplete.h"
#include "assist/HintManager.h"
#include "e2e/Driver.h"
#include "e2e/decks.h"
#include "motion/AnimationQueueController.h"
#include "platform/Button.h"
#include "platform/PointerEventData.h"
#include "support/DealtTableFixture.h"

namespace {

class RealTimeRegressionTest : public DealtTableFixture {
protected:
    klondike::AnimationQueueController* Queue() const { return board->animationQueueController; }

    // The stock as the deal leaves it: each card lands under the ones before,
    // so the last one dealt is drawn first.
    std::vector<std::string> DealtStock() const {
        std::vector<std::string> codes;
        for (int position = 51; position >= 28; --position)
            codes.push_back(klondike::CardCodes::Format(
                board->cardsPool[size_t(position)]->GetComponent<klondike::Card>()->cardID, true));
        return codes;
    }
    // Frames until the deal opens the table (its 28th card has landed) with
    // stock cards still on their way.
    void StepUntilTheTableOpens() {
        for (int i = 0; i < 120 && board->IsBoardLocked(); ++i) Step();
        ASSERT_FALSE(board->IsBoardLocked()) << "the deal never opened the table";
        ASSERT_TRUE(board->IsDealLanding()) << "the stock had landed already";
    }
};

// ---------------------------------------------------------------- undo and drags around a flight

// Column 2 is [x, KD, QS, JH] once the QS and the JH (columns 1 and 4) have
// been tapped onto it; column 3 tops with the KH. The run is dragged onto the
// KH (nothing turns over: the KD lies face up) and undo pressed while it
// flies: the undo waits for the landing and takes the move back as a whole.
// It used to reverse the run: [x, KD, JH, QS], with the numbers restored.
class UndoDuringARunsFlightTest : public RealTimeRegressionTest, public ::testing::WithParamInterface<int> {};

TEST_P(UndoDuringARunsFlightTest, TakesTheRunBackInOrder) {
    StartDealt(Order({{0, Id(S, 12)}, {2, Id(D, 13)}, {5, Id(H, 13)}, {9, Id(H, 11)}}));
    Tap(CardById(Id(S, 12)));
    SettleOrFail();
    Tap(CardById(Id(H, 11)));
    SettleOrFail();
    const std::vector<std::string> before = Codes("Tableau2");
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(before[1], "KD");
    ASSERT_EQ(before.back(), "JH");
    const int moves = stats->moves(), score = stats->score();

    klondike::Card* queen = CardById(Id(S, 12));
    engine::PointerEventData data = Grab(queen);
    ASSERT_TRUE(Held(queen));
    DropOnPile(queen, data, board->tableaus[2]->node());
    Step(GetParam());
    saves->TryUndo();
    SettleOrFail();
    EXPECT_EQ(Codes("Tableau2"), before);
    EXPECT_EQ(Codes("Tableau3").back(), "KH");
    EXPECT_EQ(stats->moves(), moves);
    EXPECT_EQ(stats->score(), score);
}

INSTANTIATE_TEST_SUITE_P(FramesAfterTheRelease, UndoDuringARunsFlightTest, ::testing::Range(0, 13));

// A card lands, and a drag begins on that very frame (before the landing's
// end has recorded the card's new place), of the card itself or of the card
// it now lies on. Undo of the drag must put the cards back where they lay
// when the drag began; it put the landed card back where it had come from.
struct DragOnLandingCase {
    const char* name;
    int tapped;        // the card tapped, which flies and lands
    int dragged;       // the card dragged on the landing frame (the tapped one, or the one it lands on)
    const char* to;    // where the drag goes
    const char* home;  // where the tapped card rests before the drag
};

class DragOnTheLandingFrameTest : public RealTimeRegressionTest,
                                  public ::testing::WithParamInterface<std::tuple<DragOnLandingCase, int>> {};

TEST_P(DragOnTheLandingFrameTest, UndoPutsTheCardsBackWhereTheDragFoundThem) {
    const auto& [c, frames] = GetParam();
    // Column 1: the tapped card alone; column 2 tops with the 8S; column 3 with the 9H.
    StartDealt(Order({{0, c.tapped}, {2, Id(S, 8)}, {5, Id(H, 9)}}));
    klondike::Card* tapped = CardById(c.tapped);
    Tap(tapped);
    Step(frames);
    klondike::Card* dragged = CardById(c.dragged);
    engine::PointerEventData data = Grab(dragged);
    if (!dragged->isOnDrag) {
        dragged->OnEndDrag(data);  // refused: a card was still on its way
        SettleOrFail();
        return;
    }
    DropOnPile(dragged, data, Pile(c.to));
    SettleOrFail();
    ASSERT_NE(tapped->node()->parent(), Pile(c.home)) << "the drag was not taken";
    saves->TryUndo();
    SettleOrFail();
    EXPECT_EQ(tapped->node()->parent(), Pile(c.home)) << klondike::CardCodes::Of(*tapped);
    EXPECT_TRUE(Codes("Tableau1").empty());
    EXPECT_EQ(stats->moves(), 1);
    EXPECT_EQ(stats->score(), c.home[0] == 'F' ? 10 : 0);
    saves->TryUndo();
    SettleOrFail();
    EXPECT_EQ(Codes("Tableau1"), std::vector<std::string>{klondike::CardCodes::Format(c.tapped)});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DragOnTheLandingFrameTest,
    ::testing::Combine(::testing::Values(DragOnLandingCase{"TheLandedCard", 13 + 0, 13 + 0, "Foundation4", "Foundation1"},
                                         DragOnLandingCase{"TheCardItLandedOn", 26 + 6, 39 + 7, "Tableau3", "Tableau2"}),
                       ::testing::Range(10, 15)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "After" + std::to_string(std::get<1>(info.param)) + "Frames";
    });

// ---------------------------------------------------------------- the deal's last stock cards

// Between the 28th tableau card and the last stock card the table is open.
// A hint or a draw then used to lift the stock's newest card and put it back
// (or draw it) among cards that landed after it; a move made then could not
// be undone once the deal ended (the history was emptied again).
TEST_F(RealTimeRegressionTest, AHintWhileTheStockLandsWaitsAndKeepsTheDrawOrder) {
    StartDealing();
    ASSERT_NO_FATAL_FAILURE(StepUntilTheTableOpens());
    klondike::HintManager::instance->TryHint();
    EXPECT_FALSE(klondike::HintManager::instance->isInHintMode) << "the hint did not wait for the stock";
    SettleOrFail();
    EXPECT_EQ(Codes("Stock"), DealtStock());
}

TEST_F(RealTimeRegressionTest, ADrawWhileTheStockLandsWaitsAndKeepsTheDrawOrder) {
    StartDealing();
    ASSERT_NO_FATAL_FAILURE(StepUntilTheTableOpens());
    const std::vector<std::string> dealt = [&] {
        std::vector<std::string> codes = DealtStock();
        codes.erase(codes.begin());  // the first card drawn
        return codes;
    }();
    TapStock();
    SettleOrFail();
    EXPECT_EQ(Codes("Stock"), dealt);
    ASSERT_EQ(Codes("Waste").size(), 1u);
    saves->TryUndo();
    SettleOrFail();
    EXPECT_EQ(Codes("Stock"), DealtStock());
    EXPECT_TRUE(Codes("Waste").empty());
}

TEST_F(RealTimeRegressionTest, AMoveMadeWhileTheStockLandsCanBeUndoneAfterTheDeal) {
    StartDealing(Order({{0, Id(S, 1)}}));  // column 1 is the AS alone
    ASSERT_NO_FATAL_FAILURE(StepUntilTheTableOpens());
    Tap(CardById(Id(S, 1)));
    SettleOrFail();
    ASSERT_FALSE(board->IsDealLanding());
    ASSERT_EQ(saves->SaveCount(), 1u) << "the end of the deal emptied the history";
    saves->TryUndo();
    SettleOrFail();
    EXPECT_EQ(Codes("Tableau1"), std::vector<std::string>{"AS"});
    EXPECT_EQ(stats->moves(), 0);
    EXPECT_EQ(Codes("Stock"), DealtStock());
}

// ---------------------------------------------------------------- the stock under a flying card

// A second tap on the stock while the card drawn by the first still leaves
// it: the flying card covered the stock and took the tap, which did nothing.
class SecondStockTapTest : public RealTimeRegressionTest, public ::testing::WithParamInterface<int> {};

TEST_P(SecondStockTapTest, IsQueuedBehindTheFirstDraw) {
    StartDealt();
    GameFixture::Tap("Stock");  // through hit testing, as a finger
    Step(GetParam());
    GameFixture::Tap("Stock");
    SettleOrFail();
    EXPECT_EQ(Codes("Waste").size(), 2u);
    EXPECT_EQ(Codes("Stock").size(), 22u);
    EXPECT_EQ(stats->moves(), 2);
}

INSTANTIATE_TEST_SUITE_P(FramesBetweenTheTaps, SecondStockTapTest, ::testing::Range(0, 12));

// ---------------------------------------------------------------- the extra drop target in the waste

// A drag puts an extra drop target into every pile, the waste too. A
// turn-over of the waste during the drag took it for a waste card, sent it
// to the stock and kept it for the stock's order, and read it after the
// drag's end had destroyed it (caught by the address sanitizer).
TEST_F(RealTimeRegressionTest, ATurnOverDuringADragTakesOnlyTheWastesCards) {
    StartDealt(Order({{2, Id(H, 9)}}));
    for (int i = 0; i < 24; ++i) {
        TapStock();
        SettleOrFail();
    }
    ASSERT_EQ(Codes("Waste").size(), 24u);
    klondike::Card* nine = CardById(Id(H, 9));
    engine::PointerEventData data = Grab(nine);
    ASSERT_TRUE(Held(nine));
    ASSERT_NE(board->waste->raycastHelper.Get(), nullptr) << "no extra drop target in the waste";
    TapStock();  // the turn-over
    Step(2);
    nine->OnEndDrag(data);
    SettleOrFail();
    EXPECT_TRUE(Codes("Waste").empty());
    EXPECT_EQ(Codes("Stock").size(), 24u);
    EXPECT_EQ(board->stock->node()->childCount(), 24u) << "the stock holds something that is not a card";
    for (const std::string& code : Codes("Stock")) EXPECT_TRUE(std::islower(code[1])) << code << " face up";
    TapStock();
    SettleOrFail();
    EXPECT_EQ(Codes("Waste").size(), 1u) << "the stock does not draw after the turn-over";
}

// ---------------------------------------------------------------- hints started by a quick click

// The click that starts a show, pressed and released within one frame, was
// taken as the tap that stops it: only the first move was shown.
TEST_F(RealTimeRegressionTest, AHintStartedByAClickWithinOneFrameShowsEveryMove) {
    // Two moves: the 8S onto the 9H and the AS to a foundation.
    StartDealt(Order({{2, Id(S, 8)}, {5, Id(H, 9)}, {9, Id(S, 1)}}));
    auto* hints = klondike::HintManager::instance;
    engine::Node* button = game->scene().Find("HintBtn");
    ASSERT_NE(button, nullptr);
    game->TapAt(klondike::TableProbe::SceneRect(*button).Center());
    ASSERT_TRUE(hints->isInHintMode) << "the click did not start the show";
    std::vector<const klondike::Card*> shown;
    for (int i = 0; i < 600 && hints->isInHintMode; ++i) {
        if (hints->currentCard && (shown.empty() || shown.back() != hints->currentCard))
            shown.push_back(hints->currentCard);
        Step();
    }
    EXPECT_GE(shown.size(), 2u) << "the show stopped after its first move";
    SettleOrFail();
}

// ---------------------------------------------------------------- autocomplete at any frame rate

// A whole game finished by autocomplete gives the same moves and score
// whatever the frame length: each step starts once the last one has landed,
// and the card just drawn is tried in its own cycle. With a wait as long as
// the draw's flight, which came first decided it, and the waste piled up.
TEST_F(RealTimeRegressionTest, AutocompleteFinishesTheSameWayAtEveryFrameRate) {
    struct Result {
        int moves = 0, score = 0;
        std::vector<std::string> arrivals;  // the foundation tops as they changed
    };
    auto play = [&](double frame) {
        Result result;
        StartGame(e2e::decks::Sorted());
        board = Board();
        stats = Stats();
        auto settle = [&] {
            float until = engine::Time::time + 30.0f;
            do game->Step(frame);
            while (!Probe().IsSettled() && engine::Time::time < until);
            return Probe().IsSettled();
        };
        EXPECT_TRUE(settle());
        for (const std::string& code : e2e::decks::SortedTableauTaps()) {
            Tap(Card(code));
            EXPECT_TRUE(settle()) << code;
        }
        auto* autocomplete = klondike::Autocomplete::instance;
        EXPECT_TRUE(Press("AutocompleteBtn")) << "no autocomplete offer";
        std::vector<size_t> sizes;
        for (int f = 1; f <= 4; ++f) sizes.push_back(Codes("Foundation" + std::to_string(f)).size());
        for (int i = 0; i < 20000 && autocomplete->isRunning(); ++i) {
            game->Step(frame);
            for (size_t f = 0; f < 4; ++f) {
                std::vector<std::string> codes = Codes("Foundation" + std::to_string(f + 1));
                if (codes.size() != sizes[f]) result.arrivals.push_back(codes.empty() ? "-" : codes.back());
                sizes[f] = codes.size();
            }
        }
        EXPECT_FALSE(autocomplete->isRunning());
        EXPECT_TRUE(board->isGameWon());
        result.moves = stats->moves();
        result.score = stats->score();
        game.reset();
        return result;
    };
    const Result atSixty = play(1.0 / 60.0);
    for (double frame : {1.0 / 30.0, 1.0 / 144.0}) {
        const Result other = play(frame);
        EXPECT_EQ(other.moves, atSixty.moves) << "frames of 1/" << 1.0 / frame << " s";
        EXPECT_EQ(other.score, atSixty.score) << "frames of 1/" << 1.0 / frame << " s";
        EXPECT_EQ(other.arrivals, atSixty.arrivals) << "frames of 1/" << 1.0 / frame << " s";
    }
    // Twenty-four draws and twenty-four cards to the foundations, no turn-over.
    EXPECT_EQ(atSixty.arrivals.size(), 28u) << ::testing::PrintToString(atSixty.arrivals);
}

}  // namespace

namespace e2e {
namespace {

// The script that showed the turn-over keeping the drag's extra drop target
// (draw three, tap-to-move off, drags onto the waste): it runs to its end,
// and the table holds every card once (the sanitizer build reads freed
// memory here if the fault comes back).
TEST(RealTimeE2E, TheTurnOverScriptOfTheUseAfterFreeRunsSoundly) {
    const std::string script = R"(press OptionsBtn
press Draw3Toggle
drag @355,103 Tableau6
frames 6
press CloseOptionsBtn
frames 2
drag @650,185 Foundation1
frames 8
tap Tableau5
frames 1
drag @857,162 Foundation3
tap Foundation4
tap Stock
drag @576,164 Foundation2
tap Stock
press OptionsBtn
press TapToMoveToggle
press CloseOptionsBtn
frames 120
tap Stock
drag @416,312 Foundation3
frames 5
tap Stock
tap @324,219
tap Waste
tap @384,383
tap Foundation2
tap Stock
tap Tableau3
drag @195,234 Tableau2
tap Tableau3
tap Tableau1
frames 2
tap Stock
frames 7
tap Stock
drag @416,312 Waste
frames 9
drag @269,260 @367,223
tap Stock
drag @269,260 Foundation1
drag @269,260 Foundation2
drag @121,208 Tableau4
frames 9
tap Stock
drag @416,312 Waste
frames 6
settle
dump
)";
    Klondike game;
    RunResult r = game.Run(script, {"--seed", "100082", "--size", "540x960"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 1u);
    std::set<std::string> cards;
    size_t count = 0;
    auto add = [&](const json& pile) {
        for (const auto& code : pile) {
            std::string c = code.get<std::string>();
            for (char& ch : c) ch = char(std::toupper(static_cast<unsigned char>(ch)));
            cards.insert(c);
            ++count;
        }
    };
    for (const auto& column : d[0]["tableau"]) add(column);
    for (const auto& foundation : d[0]["foundations"]) add(foundation);
    add(d[0]["stock"]);
    add(d[0]["waste"]);
    EXPECT_EQ(count, 52u);
    EXPECT_EQ(cards.size(), 52u);
    for (const auto& code : d[0]["stock"]) EXPECT_TRUE(std::islower(code.get<std::string>()[1])) << code;
    for (const auto& code : d[0]["waste"]) EXPECT_TRUE(std::isupper(code.get<std::string>()[1])) << code;
}

}  // namespace
}  // namespace e2e
