#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/ArrangedTableFixture.h"
#include "assist/Autocomplete.h"
#include "platform/Button.h"
#include "platform/Time.h"
#include "support/SceneFixture.h"
#include "undo/SaveManager.h"

using klondike::Autocomplete;

namespace {

std::vector<std::string> Suit(const char* suit, int from, int to) {
    static const std::string ranks = "A23456789TJQK";
    std::vector<std::string> out;
    for (int r = from; r <= to; ++r) out.push_back(std::string(1, ranks[size_t(r - 1)]) + suit);
    return out;
}

class AutocompleteTest : public ArrangedTableFixture {
protected:
    void SetUp() override {
        ArrangedTableFixture::SetUp();
        autocomplete = Autocomplete::instance;
        ASSERT_NE(autocomplete, nullptr);
    }

    // Four cards short of the win: two Kings and a Queen in the columns.
    void ArrangeAlmostWon() {
        Arrange({{"Foundation1", Suit("C", 1, 12)},
                 {"Foundation2", Suit("D", 1, 13)},
                 {"Foundation3", Suit("H", 1, 13)},
                 {"Foundation4", Suit("S", 1, 11)},
                 {"Tableau1", {"KC"}},
                 {"Tableau2", {"KS", "QS"}}});
    }

    // Three spades short of the win, the JS (given face down or up) under the QS.
    void ArrangeJackOfSpadesUnderTheQueen(const std::string& jack) {
        Arrange({{"Foundation1", Suit("C", 1, 13)},
                 {"Foundation2", Suit("D", 1, 13)},
                 {"Foundation3", Suit("H", 1, 13)},
                 {"Foundation4", Suit("S", 1, 10)},
                 {"Tableau1", {jack, "QS"}},
                 {"Tableau2", {"KS"}}});
    }

    bool PanelShown() const { return autocomplete->cg->alpha() > 0 && autocomplete->cg->blocksRaycasts; }

    Autocomplete* autocomplete = nullptr;
};

TEST_F(AutocompleteTest, TheOfferIsMadeOncePerDealAndANewGameReArmsItWithoutHidingIt) {
    EXPECT_FALSE(PanelShown()) << "hidden at creation";
    autocomplete->SetButtonState(true);
    EXPECT_TRUE(PanelShown());
    autocomplete->SetButtonState(false);
    EXPECT_TRUE(PanelShown()) << "only the button hides it";

    autocomplete->OnHide();
    autocomplete->SetButtonState(true);
    EXPECT_FALSE(PanelShown()) << "no second offer in the same deal";

    autocomplete->OnShow();
    Board()->NewGame();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(autocomplete->canShowAgain);
    EXPECT_TRUE(PanelShown()) << "a new game re-arms the offer but does not hide the panel";
}

TEST_F(AutocompleteTest, TheRunPlaysTheDealOutAtOneAndAHalfTimesTheSpeedWithTheControlsLocked) {
    ArrangeAlmostWon();
    ASSERT_NE(autocomplete->newGameBtn, nullptr);
    ASSERT_NE(autocomplete->restartGameBtn, nullptr);
    autocomplete->SetButtonState(true);
    autocomplete->StartAutocomplete();
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(autocomplete->isRunning());
    Step(3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.5f);
    EXPECT_TRUE(BoardLocked());
    EXPECT_FALSE(autocomplete->newGameBtn->interactable);
    EXPECT_FALSE(autocomplete->restartGameBtn->interactable);
    EXPECT_EQ(autocomplete->newGameBtn->shownState(), engine::Selectable::State::Disabled) << "drawn greyed";
    EXPECT_EQ(autocomplete->restartGameBtn->shownState(), engine::Selectable::State::Disabled);

    // Six waits of 0.15 s of game time at most: well inside a second of real time.
    float start = engine::Time::unscaledTime;
    ASSERT_TRUE(StepUntil([&] { return !autocomplete->isRunning(); }, 3.0f));
    EXPECT_LT(engine::Time::unscaledTime - start, 1.0f);
    EXPECT_TRUE(Board()->isGameWon());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(BoardLocked());
    EXPECT_TRUE(autocomplete->newGameBtn->interactable);
    EXPECT_TRUE(autocomplete->restartGameBtn->interactable);
    EXPECT_NE(autocomplete->newGameBtn->shownState(), engine::Selectable::State::Disabled);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(Codes("Foundation" + std::to_string(f + 1)).size(), 13u);
}

TEST_F(AutocompleteTest, EveryCycleDrawsFromTheStockAndTriesTheDrawnCard) {
    // The missing cards wait in the stock, the next to be drawn first.
    Arrange({{"Foundation1", Suit("C", 1, 13)},
             {"Foundation2", Suit("D", 1, 13)},
             {"Foundation3", Suit("H", 1, 13)},
             {"Foundation4", Suit("S", 1, 11)},
             {"Stock", {"qs", "ks"}}});
    autocomplete->StartAutocomplete();
    ASSERT_TRUE(StepUntil([&] { return !autocomplete->isRunning(); }, 5.0f));
    EXPECT_TRUE(Board()->isGameWon());
    EXPECT_EQ(Codes("Foundation4").size(), 13u);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

// Without the new-game and replay buttons the routine leaves the buttons alone.
class AutocompleteSceneTest : public SceneFixture {};

TEST_F(AutocompleteSceneTest, MissingButtonsAreReportedAndTheSpeedIsReset) {
    engine::Time::timeScale = 3.0f;
    root->CreateChild("NewGameBtn")->AddComponent<engine::Button>();
    auto* autocomplete = root->CreateChild("Panel")->AddComponent<Autocomplete>();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_NE(autocomplete->newGameBtn, nullptr);
    EXPECT_EQ(autocomplete->restartGameBtn, nullptr);
    EXPECT_TRUE(engine::Log::Contains("Empty object ReplayBtn"));
    EXPECT_FALSE(engine::Log::Contains("Empty object NewGameBtn"));
    ASSERT_NE(autocomplete->cg, nullptr);
    EXPECT_EQ(autocomplete->cg->alpha(), 0.0f);
}

}  // namespace

namespace {

// The run owns the table from its start to its end: a hint would unlock the
// table at its own end, and an undo would take the run's moves back under it.
TEST_F(AutocompleteTest, HintAndUndoAreRefusedForTheWholeRun) {
    ArrangeAlmostWon();
    autocomplete->StartAutocomplete();
    ASSERT_TRUE(autocomplete->isRunning());
    auto* saves = klondike::SaveManager::instance;
    for (int frame = 0; frame < 600 && autocomplete->isRunning(); ++frame) {
        size_t history = saves->SaveCount();
        hints->TryHint();
        saves->TryUndo();
        EXPECT_FALSE(hints->isInHintMode) << "frame " << frame;
        EXPECT_FALSE(saves->IsUndoing()) << "frame " << frame;
        EXPECT_EQ(saves->SaveCount(), history) << "frame " << frame;
        Step();
        if (autocomplete->isRunning()) {
            ASSERT_TRUE(BoardLocked()) << "the table opened in frame " << frame;
        }
    }
    EXPECT_FALSE(autocomplete->isRunning());
    EXPECT_TRUE(Board()->isGameWon());
    EXPECT_FALSE(BoardLocked());
}

// The offer stays up into a new deal. Pressed on a deal that cannot finish by
// itself, it starts nothing: no endless run at one and a half times the speed
// with the table locked and new game refused.
TEST_F(AutocompleteTest, TheOfferPressedOnADealThatCannotFinishStartsNothing) {
    ArrangeJackOfSpadesUnderTheQueen("js");
    autocomplete->OnShow();
    autocomplete->StartAutocomplete();
    EXPECT_FALSE(autocomplete->isRunning());
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(BoardLocked());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    ASSERT_NE(autocomplete->newGameBtn, nullptr);
    EXPECT_TRUE(autocomplete->newGameBtn->interactable);
}

// A run that stops making progress ends and gives the table back. (No deal
// played by the rules gets stuck with every card face up; this table is laid
// out by hand to show the guard: the JS lies under the QS.)
TEST_F(AutocompleteTest, ARunThatMakesNoProgressEndsAndGivesTheTableBack) {
    ArrangeJackOfSpadesUnderTheQueen("JS");
    autocomplete->StartAutocomplete();
    ASSERT_TRUE(autocomplete->isRunning());
    ASSERT_TRUE(StepUntil([&] { return !autocomplete->isRunning(); }, 10.0f)) << "the run never ended";
    EXPECT_FALSE(Board()->isGameWon());
    EXPECT_FALSE(BoardLocked());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(autocomplete->newGameBtn->interactable);
    EXPECT_TRUE(autocomplete->restartGameBtn->interactable);
}

}  // namespace
