#include "e2e/Driver.h"
#include "e2e/decks.h"

namespace e2e {
namespace {

TEST(GameFlowE2E, ReplayDealsTheSameOrderAndNewGameShuffles) {
    Klondike game;
    std::string script = "settle\n" + ShutSettings() + "drag 8H Tableau1\nsettle\ndump\n" + PressBottom("ReplayBtn") +
                         "settle\ndump\n" + PressBottom("NewGameBtn") + "settle\ndump\n";
    std::string deck = decks::Play();
    RunResult r = game.Run(script, {"--deck", deck});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 3u);
    ASSERT_EQ(d[0]["moves"], 1);
    // The replay deals the given deck again, from a fresh start of the numbers.
    EXPECT_EQ(Column(d[1], 1), (std::vector<std::string>{"3d", "8H"}));
    EXPECT_EQ(Codes(d[1]["stock"]), StockAfterDraws(deck, 0));
    for (const char* k : {"moves", "score", "undoDepth"}) EXPECT_EQ(d[1][k], 0) << k;
    EXPECT_EQ(d[1]["vegasScore"], -52);
    // A new game shuffles.
    EXPECT_NE(Table(d[2]), Table(d[1]));
    EXPECT_EQ(d[2]["moves"], 0);
    EXPECT_EQ(r.LogCount("Dealing Wiht Random Deal Algorithm"), 3);
}

// On a deck with no move at all the pop-up comes with the deal's last
// landings; it blocks the table until continue, and does not come back.
TEST(GameFlowE2E, NoMoreMovesPopUpOnceAndNotAgainAfterContinue) {
    Klondike game;
    std::string script = "settle\ndump\ntap Stock\nsettle\ndump\npress ContinueBtn\nsettle\ndump\n"
                         "tap Stock\nsettle\ntap Stock\nsettle\ndump\n";
    RunResult r = game.Run(script, {"--deck", decks::NoMove()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_TRUE(Visible(d[0], "NoMoreMovesPopup"));
    EXPECT_TRUE(Visible(d[1], "NoMoreMovesPopup"));
    EXPECT_TRUE(d[1]["waste"].empty()) << "the stock took a tap through the pop-up";
    EXPECT_FALSE(Visible(d[2], "NoMoreMovesPopup"));
    EXPECT_FALSE(Visible(d[3], "NoMoreMovesPopup"));
    EXPECT_EQ(d[3]["waste"].size(), 2u) << "the draws after continue did not happen";
}

// The whole game by taps: the tableau's low cards, then every stock card as
// it is drawn, then the four Kings. The numbers are the rules': 28 cards from
// the tableau (+10 each), 24 from the waste (+15), 21 turned cards (+5), 76
// moves (52 to the foundations, 24 draws), 52 cards at 5 dollars from -52.
TEST(GameFlowE2E, AWholeGameWonByTapsWithTheRulesNumbersAndTheReward) {
    Klondike game;
    std::string script = "settle\n";
    for (auto& code : decks::SortedTableauTaps()) script += "tap " + code + "\nsettle\n";
    for (auto& code : decks::SortedDraws()) script += "tap Stock\nsettle\ntap " + code + "\nsettle\n";
    script += "dump\ntap Stock\nsettle\ndump\n";  // stock and waste both empty: nothing happens
    for (const char* king : {"KC", "KD", "KH", "KS"}) script += std::string("tap ") + king + "\nsettle\n";
    script += "dump\nwait 2\ndump\nrect FinishNewGameBtn\nrect CollectBtn\npress CollectBtn\nsettle\ndump\n"
              "rect FinishNewGameBtn\nprefs\nrestart\nsettle\ndump\n";

    RunResult r = game.Run(script, {"--deck", decks::Sorted()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 6u);

    const json& kingsLeft = d[0];
    EXPECT_TRUE(kingsLeft["stock"].empty());
    EXPECT_TRUE(kingsLeft["waste"].empty());
    // Only the pass counter goes down: it counts every attempt.
    json tappedEmpty = State(d[1]);
    EXPECT_EQ(tappedEmpty["stockLimit"], kingsLeft["stockLimit"].get<int>() - 1);
    tappedEmpty["stockLimit"] = kingsLeft["stockLimit"];
    EXPECT_EQ(State(kingsLeft), tappedEmpty) << "a tap on the empty stock and waste changed something";
    EXPECT_FALSE(Visible(kingsLeft, "FinishPopup"));

    const json& won = d[2];
    for (int f = 0; f < 4; ++f) EXPECT_EQ(FoundationOf(won, f).size(), 13u);
    EXPECT_EQ(won["score"], 745);
    EXPECT_EQ(won["vegasScore"], 208);
    EXPECT_EQ(won["moves"], 76);
    EXPECT_TRUE(Visible(won, "FinishPopup"));
    EXPECT_TRUE(Visible(won, "CollectReward"));
    std::string time = won["timeText"].get<std::string>().substr(6);
    EXPECT_EQ(won["finalText"], "Time: " + time + "\nMoves: 76\nScore: 745");
    // The clock stopped at the win.
    EXPECT_EQ(d[3]["timeText"], won["timeText"]);
    EXPECT_EQ(won["coinText"], "15000000");

    const json& collected = d[4];
    EXPECT_EQ(collected["coinText"], "15000050");
    EXPECT_FALSE(Visible(collected, "CollectReward"));
    EXPECT_EQ(r.lines[r.lines.size() - 2]["coin"], 15000050);
    // The two buttons side by side; once the reward is collected New Game
    // stands alone where the pair's middle was.
    std::vector<json> rects;
    for (auto& line : r.lines)
        if (line.contains("w") && !line.contains("tableau")) rects.push_back(line);
    ASSERT_EQ(rects.size(), 3u);
    auto middle = [](const json& b) { return b["x"].get<float>() + b["w"].get<float>() * 0.5f; };
    const float pairMiddle = (middle(rects[0]) + middle(rects[1])) * 0.5f;
    EXPECT_LT(middle(rects[0]) + rects[0]["w"].get<float>() * 0.5f, pairMiddle) << "not side by side";
    EXPECT_NEAR(middle(rects[2]), pairMiddle, 0.5f) << "New Game stays off centre after the collect";
    EXPECT_EQ(rects[2]["y"], rects[0]["y"]);
    // A restart is a new run: a new deal, the coins kept.
    EXPECT_EQ(d[5]["coinText"], "15000050");
    EXPECT_EQ(d[5]["moves"], 0);
}

TEST(GameFlowE2E, FirstStartGrantsTheCoinsOnceAndRestartKeepsCoinsAndSwitches) {
    Klondike game;
    std::string script = "settle\ndump\nprefs\n" + ShutSettings() +
                         PressOptions({"TapToMoveToggle", "WinningDealToggle", "VegasScoreToggle"}) +
                         "restart\nsettle\ndump\nprefs\n";
    RunResult r = game.Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["coinText"], "15000000");
    // A first start stores the grant, the two switches written at creation and
    // the background the shop applies before the first frame.
    EXPECT_EQ(r.lines[1], (json{{"bg", 0}, {"coin", 15000000}, {"first", 1}, {"isclickon", "true"},
                                {"timenmove", "true"}}));
    // After the restart: the stored switches hold, the coins are not granted
    // twice; the scoring mode is not stored and starts as standard.
    EXPECT_EQ(d[1]["coinText"], "15000000");
    EXPECT_FALSE(d[1]["tapToMove"]);
    EXPECT_TRUE(d[1]["winningDeal"]);
    EXPECT_EQ(d[1]["scoreType"], "normal");
    EXPECT_EQ(r.lines.back()["isWinningDeal"], "true");
    EXPECT_EQ(r.lines.back()["isclickon"], "false");
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// Exit: with no network and no cached catalogue the game just quits; with
// a catalogue it shows the exit pop-up over the dimmed table.
TEST(GameFlowE2E, ExitQuitsOfflineOrShowsTheExitPopUp) {
    // The bottom panel is shut first, then opened for its exit button.
    std::string exit = "settle\n" + ShutSettings() + "press SettingsArrow\nframes 12\npress ExitBtn\nframes 15\ndump\n";
    Klondike bare;
    RunResult quit = bare.Run(exit, {"--offline"});
    EXPECT_EQ(quit.exitCode, 0) << quit.err;
    EXPECT_TRUE(quit.Dumps().empty()) << "the script went on after the game quit";

    Klondike cached;
    std::filesystem::create_directories(cached.dataDir());
    std::ofstream(cached.dataDir() + "/App_Data.bin") << "{}";
    RunResult shown = cached.Run(exit + "tap AS\nsettle\ndump\npress ExitCloseBtn\nframes 15\ndump\n",
                                 {"--offline", "--deck", decks::Play()});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    auto d = shown.Dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(Visible(d[0], "ExitPopup"));
    EXPECT_TRUE(d[1]["foundations"][0].empty()) << "the table took a tap through the exit pop-up";
    EXPECT_FALSE(Visible(d[2], "ExitPopup"));
}

}  // namespace
}  // namespace e2e
