/*
 * Plays a dealt table through the board's own calls and reads the results back from static
 * switches, stored preferences, the log, the coin balance and the scene nodes. A test deals with
 * StartDealt, with or without a prescribed order, then acts, and runs frames through SettleOrFail
 * or Step before it reads what changes over time. Log counts run on from the deal unless a test
 * clears the log, and the two switches are static, so both carry state from one step to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Network.h"
#include "support/DealtTableFixture.h"
#include "themes/CoinManager.h"

using klondike::BoardManager;


class BoardFlowTest : public DealtTableFixture {
protected:
    // Searches down from the scene's root, not from the board, so pop-ups outside the board's own
    // branch are found too. A name that is not found reads as inactive.
    bool Active(const char* name) const {
        engine::Node* n = board->node()->root()->FindDescendant(name);
        return n && n->activeInHierarchy();
    }
    engine::Prefs& prefs() const { return engine::Prefs::Current(); }
};

TEST_F(BoardFlowTest, StoredSwitchesReadExactWordsOnly) {
    // The click switch is on unless the stored word is exactly "false", and the winning deal is
    // off unless it is exactly "true". So "False" and "True" match neither word and give the same
    // result as absent keys: click on, winning deal off.
    const struct {
        const char* clickOn;  // nullptr: absent
        const char* winning;
        bool expectClick, expectWinning;
    } cases[] = {
        {nullptr, nullptr, true, false},
        {"false", "true", false, true},
        {"False", "True", true, false},
        {"true", "false", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clickOn ? c.clickOn : "absent") + "/" + (c.winning ? c.winning : "absent"));
        nlohmann::json stored = nlohmann::json::object();
        if (c.clickOn) stored["isclickon"] = c.clickOn;
        if (c.winning) stored["isWinningDeal"] = c.winning;
        game.reset();
        WritePrefs(stored);
        // Both statics start at the opposite of what is expected, so a case passes only if
        // starting the game assigns them; a value left by the case before cannot pass for a loaded
        // one.
        BoardManager::IsClickOn = !c.expectClick;
        BoardManager::isWinningDeal = !c.expectWinning;
        engine::Log::Clear();
        StartDealt();
        EXPECT_EQ(BoardManager::IsClickOn, c.expectClick);
        EXPECT_EQ(BoardManager::isWinningDeal, c.expectWinning);
        // The click switch reads back as an exact word after the start, even where the key was
        // absent or held "False": both then read "true".
        EXPECT_EQ(prefs().GetString("isclickon"), c.expectClick ? "true" : "false");
        EXPECT_EQ(prefs().HasKey("isWinningDeal"), c.winning != nullptr)
            << "the winning-deal switch is stored only by its toggle";
        EXPECT_EQ(engine::Log::Count(c.expectWinning ? "Dealing Wiht Winning Deal Algorithm"
                                                     : "Dealing Wiht Random Deal Algorithm"), 1);
    }
    // The switch is static and outlives the fixture, so it is put back for the tests that follow
    // in the same process.
    BoardManager::isWinningDeal = false;
}

TEST_F(BoardFlowTest, TogglesStoreAndLogTheNewValue) {
    StartDealt();
    board->ToggleClickOnOff();
    EXPECT_FALSE(BoardManager::IsClickOn);
    EXPECT_EQ(prefs().GetString("isclickon"), "false");
    EXPECT_TRUE(engine::Log::Contains("IsClickOn: false"));
    board->ToggleWinningDealOnOff();
    EXPECT_TRUE(BoardManager::isWinningDeal);
    EXPECT_EQ(prefs().GetString("isWinningDeal"), "true");
    EXPECT_TRUE(engine::Log::Contains("isWinningDeal: true"));
    EXPECT_EQ(engine::Log::Count("Dealing Wiht Winning Deal Algorithm"), 0) << "applies from the next deal";
    board->ToggleClickOnOff();
    EXPECT_EQ(prefs().GetString("isclickon"), "true");
    EXPECT_TRUE(BoardManager::IsClickOn);
}

TEST_F(BoardFlowTest, ExitQuitsOnlyWhenOfflineWithoutACachedCatalogue) {
    StartDealt();
    engine::GroupFader* exitPopup = board->tryMorePopup;
    ASSERT_NE(exitPopup, nullptr);
    EXPECT_FALSE(exitPopup->blocksRaycasts) << "hidden before the first frame";
    EXPECT_EQ(exitPopup->alpha(), 0.0f);

    // Forcing the state keeps the result independent of the network of the machine running the
    // test. Offline with a cached list must offer the pop-up instead of quitting, and an empty
    // JSON object is enough to count as a cached list.
    engine::Network::Current().SetForcedOffline(true);
    ASSERT_TRUE(engine::Files::Current().WriteAllText("App_Data.bin", "{}"));
    board->Exit();
    EXPECT_FALSE(game->application().QuitRequested());
    EXPECT_TRUE(exitPopup->blocksRaycasts);
    EXPECT_TRUE(exitPopup->interactable);
    EXPECT_EQ(exitPopup->alpha(), 1.0f);

    // The pop-up is hidden again first; otherwise the last check could not tell whether the second
    // Exit had raised it.
    board->showTryMoreApp(false);
    std::filesystem::remove(std::filesystem::path(game->dataFolder()) / "App_Data.bin");
    board->Exit();
    EXPECT_TRUE(game->application().QuitRequested());
    EXPECT_FALSE(exitPopup->blocksRaycasts) << "no pop-up when quitting";
}

// With no catalogue service configured there is nothing to fetch, so leaving
// is the offline case even while the network is up.
TEST_F(BoardFlowTest, ExitWithoutACatalogueServiceIsTheOfflineCase) {
    ::unsetenv("KLONDIKE_CATALOGUE_URL");
    StartDealt();
    engine::Network::Current().SetForcedOffline(false);
    // Removing a file that does not exist returns false and does not throw, so this works whether
    // or not a cached list was there.
    std::filesystem::remove(std::filesystem::path(game->dataFolder()) / "App_Data.bin");
    board->Exit();
    EXPECT_TRUE(game->application().QuitRequested()) << "no list to offer: quits at once";
}

TEST_F(BoardFlowTest, CollectRewardAddsFiftyEachTime) {
    StartDealt();
    klondike::CoinManager::SetCoins(100);
    board->CollectReward();
    board->CollectReward();
    EXPECT_EQ(klondike::CoinManager::Coins(), 200);

    // An edited preferences file can hold a balance near the int limit.
    klondike::CoinManager::SetCoins(std::numeric_limits<int>::max() - 10);
    // The balance is 10 below the limit and the reward is 50, so a plain int addition would
    // overflow, which is undefined behaviour in C++.
    board->CollectReward();
    EXPECT_EQ(klondike::CoinManager::Coins(), std::numeric_limits<int>::max()) << "held at the top, not wrapped";
}

TEST_F(BoardFlowTest, WinIsRecognisedOnceButEveryCallAsksForAnAdvert) {
    StartDealt();
    EXPECT_FALSE(board->CheckIfGameComplete()) << "dealt foundations are empty";
    EXPECT_FALSE(board->isGameWon());
    stats->SetMoves(87);
    // FinishGame takes the win as given: the foundations are still empty here, and it marks the
    // game won all the same.
    board->FinishGame();
    EXPECT_TRUE(board->isGameWon());
    EXPECT_FALSE(stats->timeRun);
    EXPECT_TRUE(board->finishPopup->activeInHierarchy());
    EXPECT_TRUE(board->collectReward->activeInHierarchy());
    EXPECT_TRUE(board->particalePlayer->activeSelf());
    EXPECT_NE(stats->info.find("\nMoves: 87\n"), std::string::npos);
    EXPECT_EQ(engine::Log::Count("ShowInterstialAd requested"), 1);

    // The reward is hidden and the move count changed by hand, so a second showing or a rewritten
    // summary would leave a visible trace.
    board->collectReward->SetActive(false);
    stats->SetMoves(90);
    board->FinishGame();
    EXPECT_EQ(engine::Log::Count("ShowInterstialAd requested"), 2);
    EXPECT_FALSE(board->collectReward->activeSelf()) << "nothing is shown again";
    EXPECT_NE(stats->info.find("\nMoves: 87\n"), std::string::npos) << "the summary is not rewritten";

    // This call also writes: it finds the foundations incomplete and resets the flag that
    // FinishGame set.
    EXPECT_FALSE(board->CheckIfGameComplete());
    EXPECT_FALSE(board->isGameWon()) << "an incomplete foundation clears the win";
    board->NewGame();
    SettleOrFail();
    EXPECT_FALSE(board->particalePlayer->activeSelf()) << "a new deal puts the celebration away";
}

TEST_F(BoardFlowTest, LockedTableChecksNothing) {
    StartDealt();
    board->LockBoard();
    EXPECT_FALSE(board->CheckIfGameCanBeAutocomplete());
    board->UnlockBoard();
    EXPECT_FALSE(board->IsBoardLocked());
    // The lock holds as soon as the call returns and lifts by itself once frames run, with no
    // UnlockBoard call.
    board->LockBoardForOneFrame();
    EXPECT_TRUE(board->IsBoardLocked());
    Step(3);
    EXPECT_FALSE(board->IsBoardLocked());
}

namespace {
constexpr int C = 0, D = 1, H = 2, S = 3;
// Ranks run from 1 for the ace to 13 for the king, giving ids 0 to 51. The nine of hearts is 13 *
// 2 + 9 - 1 = 34.
int CardId(int suit, int rank) { return 13 * suit + rank - 1; }
}  // namespace

// Column i takes the next i + 1 positions, bottom first, so the face-up cards lie at 0, 2, 5, 9,
// 14, 20 and 27. With the aces buried no foundation can start and the twos get nothing; with the
// queens buried the kings get nothing.
TEST_F(BoardFlowTest, StuckDealRaisesNoMoreMovesUntilThePlayerContinues) {
    // Twos and red kings face up, every ace and queen face down, nothing in the
    // stock plays: no move anywhere.
    std::map<int, int> layout{{0, CardId(C, 2)},  {2, CardId(D, 2)},  {5, CardId(H, 2)},  {9, CardId(S, 2)},
                              {14, CardId(D, 13)}, {20, CardId(H, 13)}, {27, CardId(S, 13)}};
    // Face-down positions of the second to fifth columns. They take the four aces and three
    // queens; the eighth card to bury, the queen of spades, goes to position 11.
    int down[] = {1, 3, 4, 6, 7, 8, 10};
    int i = 0;
    for (int id : {CardId(C, 1), CardId(D, 1), CardId(H, 1), CardId(S, 1), CardId(C, 12), CardId(D, 12),
                   CardId(H, 12)})
        layout[down[i++]] = id;
    layout[11] = CardId(S, 12);
    StartDealt(Order(layout));
    EXPECT_TRUE(Active("NoMoreMovesPopup"));
    EXPECT_GE(engine::Log::Count("ShowInterstialAd requested"), 1);

    board->noMoreMovesPopup->SetActive(false);
    board->ContinueGame();
    engine::Log::Clear();
    // The tap leads to another look at a table that is still stuck, so the silence that follows
    // comes from the choice to continue.
    TapStock();
    SettleOrFail();
    EXPECT_FALSE(Active("NoMoreMovesPopup"));
    EXPECT_EQ(engine::Log::Count("ShowInterstialAd requested"), 0);

    board->NewGame();  // a new deal forgets the choice
    SettleOrFail();
    EXPECT_FALSE(board->probablyLostGameContinued);
}

TEST_F(BoardFlowTest, QueriesReadTopCardsAndEmptyPiles) {
    // 9H alone in the first column can go onto the ten of clubs on the fifth.
    StartDealt(Order({{0, CardId(H, 9)}, {2, CardId(D, 13)}, {5, CardId(H, 13)}, {9, CardId(S, 13)},
                     {14, CardId(C, 10)}, {20, CardId(C, 13)}, {27, CardId(D, 12)}}));
    stats->OnDraw3ToggleSetting(true);
    Tap(CardById(CardId(H, 9)));
    SettleOrFail();
    TapStock();
    SettleOrFail();

    // This overload returns the top cards and also collects the nodes of piles without cards. The
    // tap moved the nine away, so the first column is the empty one and the fifth column's top is
    // at index 3.
    std::vector<engine::Node*> empty;
    std::vector<klondike::Card*> tops = board->GetOnTopTableauCards(empty);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0], board->tableaus[0]->node());
    ASSERT_EQ(tops.size(), 6u);
    EXPECT_EQ(tops[3]->cardID, CardId(H, 9)) << "in pile order, the fifth column's top";
    EXPECT_EQ(board->GetOnTopTableauCards().size(), 6u);
    // The fifth column now shows two face-up cards, the ten and the nine, and the other five
    // filled columns show one each: 2 + 5 = 7.
    EXPECT_EQ(board->GetTableauCards().size(), 7u) << "face-up cards only";

    // True asks for the drawn cards together, false for just the last one, which is the top of the
    // waste. Drawing three leaves 24 - 3 = 21 cards in the stock.
    auto waste = board->GetCurrentWasteCards(true);
    ASSERT_EQ(waste.size(), 3u);
    auto top = board->GetCurrentWasteCards(false);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0], waste.back());
    EXPECT_EQ(board->GetCurrentStockCards().size(), 21u);

    std::vector<engine::Node*> emptyFoundations;
    EXPECT_TRUE(board->GetFoundationCards(emptyFoundations).empty());
    EXPECT_EQ(emptyFoundations.size(), 4u);
}
