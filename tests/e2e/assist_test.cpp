#include "e2e/Driver.h"
#include "e2e/decks.h"

namespace e2e {
namespace {

std::string Repeat(const std::string& lines, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += lines;
    return s;
}

// The rect lines of the run, in order.
std::vector<json> Rects(const RunResult& r) {
    std::vector<json> out;
    for (auto& j : r.lines)
        if (j.is_object() && j.contains("w") && !j.contains("tableau")) out.push_back(j);
    return out;
}

TEST(WinningDealE2E, ArrangesEachColumnBySuitAndReplaysInCardOrderWhenSwitchedOff) {
    Klondike game;
    std::string script = "settle\n" + ShutSettings() + PressOptions({"WinningDealToggle"}) +
                         PressBottom("NewGameBtn") + "settle\ndump\n" + PressBottom("ReplayBtn") + "settle\ndump\n" +
                         PressOptions({"WinningDealToggle"}) + PressBottom("ReplayBtn") + "settle\ndump\n";
    RunResult r = game.Run(script, {"--deck", decks::Play()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 3u);

    for (int deal = 0; deal < 2; ++deal) {
        SCOPED_TRACE(deal == 0 ? "new game" : "replay");
        EXPECT_EQ(std::count(d[deal]["log"].begin(), d[deal]["log"].end(), "New Piles Added"), 1);
        EXPECT_TRUE(Has(d[deal]["log"], "Dealing Wiht Winning Deal Algorithm"));
        for (int c = 0; c < 7; ++c) {
            auto column = Column(d[deal], c);
            ASSERT_EQ(column.size(), size_t(c + 1));
            // Within a column the cards of one suit descend from bottom to top.
            std::map<char, int> last;
            for (auto& code : column) {
                char suit = char(std::toupper(code[1]));
                if (last.count(suit)) {
                    EXPECT_LT(Rank(code), last[suit]) << "column " << c << " at " << code;
                }
                last[suit] = Rank(code);
            }
        }
    }
    EXPECT_NE(Table(d[1]), Table(d[0])) << "a replay with the switch on arranges anew";

    // Switched off, the replay deals the pool as the arrangement left it: in card order.
    std::vector<std::string> order;
    for (const char* s = kSuits; *s; ++s)
        for (const char* rk = kRanks; *rk; ++rk) order.push_back(std::string{*rk, *s});
    size_t position = 0;
    for (int c = 0; c < 7; ++c)
        for (int k = 0; k <= c; ++k, ++position)
            EXPECT_EQ(Up(Column(d[2], c)[k]), order[position]) << "column " << c << " card " << k;
    EXPECT_EQ(Up(Codes(d[2]["stock"])[0]), "KS");
}

// The hint show lifts each possible move's card in the search order (here
// the AS to a foundation before any column move), locks the table while it
// runs, and leaves everything exactly as it was.
TEST(HintE2E, ShowsTheMovesInSearchOrderAndLeavesTheTableAsItWas) {
    Klondike game;
    std::string script = "settle\n" + ShutSettings() + "dump\nrect AS\nrect 8H\npress SettingsArrow\nframes 12\n"
                         "press HintBtn\n" + Repeat("rect AS\nrect 8H\nframes 2\n", 10) + "dump\n" +
                         Repeat("rect AS\nrect 8H\nframes 2\n", 50) + "settle\ndump\n";
    RunResult r = game.Run(script, {"--deck", decks::Play()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    auto rects = Rects(r);
    ASSERT_EQ(d.size(), 3u);
    ASSERT_EQ(rects.size(), 122u);
    json restAS = rects[0], rest8H = rects[1];
    int firstAS = -1, first8H = -1;
    for (int i = 1; i < 61; ++i) {
        if (firstAS < 0 && rects[2 * i] != restAS) firstAS = i;
        if (first8H < 0 && rects[2 * i + 1] != rest8H) first8H = i;
    }
    ASSERT_GE(firstAS, 0) << "the AS was never shown";
    EXPECT_TRUE(first8H < 0 || first8H > firstAS) << "the column move came before the foundation move";
    EXPECT_TRUE(d[1]["tableLocked"]) << "the table takes input during the show";
    EXPECT_FALSE(d[2]["tableLocked"]);
    EXPECT_EQ(State(d[2]), State(d[0]));
}

TEST(HintE2E, ATapStopsTheShowAfterTheMoveBeingShown) {
    Klondike game;
    std::string script = "settle\n" + ShutSettings() + "rect 8H\npress SettingsArrow\nframes 12\npress HintBtn\n"
                         "frames 5\ntap @270,700\n" + Repeat("rect 8H\nframes 3\n", 100) + "settle\ndump\n";
    RunResult r = game.Run(script, {"--deck", decks::Play()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto rects = Rects(r);
    ASSERT_EQ(rects.size(), 101u);
    for (size_t i = 1; i < rects.size(); ++i) EXPECT_EQ(rects[i], rects[0]) << "the 8H was shown at sample " << i;
    EXPECT_FALSE(r.Dumps().back()["tableLocked"]);
}

// No move left: the hint lifts the stock's next card, or, with the stock
// empty, the stock's outline ("Graphics"), over the dimmed table. The lifted
// thing keeps its place, so what shows it is the brightness: the stock's
// brightest pixel (the back, or the outline's ring) stays bright while the
// columns darken.
TEST(HintE2E, WithoutMovesTheHintLiftsTheStockOverTheDimmedTable) {
    Klondike game;
    std::string hint = "press SettingsArrow\nframes 12\npress HintBtn\nframes 10\n";
    auto shots = [&](const std::string& name) {
        return "rect Stock\nrect 2D\nshot " + (game.temp() / (name + "-before.png")) + "\n" + hint + "shot " +
               (game.temp() / (name + "-during.png")) + "\nsettle\ndump\n";
    };
    std::string script = "settle\npress ContinueBtn\nsettle\n" + ShutSettings() + "dump\n" + shots("card") +
                         Repeat("tap Stock\nsettle\n", 24) + "dump\n" + shots("graphics");
    // Full size, so that the outline's ring is several pixels wide.
    RunResult r = game.Run(script, {"--deck", decks::NoMove(), "--size", "1080x1920"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    auto rects = Rects(r);
    ASSERT_EQ(d.size(), 4u);
    ASSERT_EQ(rects.size(), 4u);
    ASSERT_TRUE(d[2]["stock"].empty());
    for (const char* name : {"card", "graphics"}) {
        SCOPED_TRACE(name);
        int i = std::string(name) == "card" ? 0 : 2;
        Picture before(game.temp() / (std::string(name) + "-before.png"));
        Picture during(game.temp() / (std::string(name) + "-during.png"));
        ASSERT_TRUE(before.ok() && during.ok());
        // The left edge of the stock: the back, or the outline's ring (not the turn-over icon).
        json edge = rects[i];
        edge["w"] = edge["w"].get<float>() * 0.15f;
        auto [x, y] = before.BrightestIn(edge);
        float stock = during.Brightness(x, y) / before.Brightness(x, y);
        float table = during.Brightness(rects[i + 1]) / before.Brightness(rects[i + 1]);
        EXPECT_LT(table, 0.8f) << "the table was not dimmed";
        // A lifted outline still shows the dimmed table through its middle, so
        // it does not stay as bright as a lifted card; it stays far brighter
        // than the table.
        EXPECT_GT(stock, table + 0.2f) << "the stock was dimmed with the table";
    }
    // The show leaves everything as it was.
    EXPECT_EQ(State(d[1]), State(d[0]));
    EXPECT_EQ(State(d[3]), State(d[2]));
}

// The no-more-moves check searches the whole stock: a card deep in it that
// fits a column is a move.
TEST(HintE2E, TheNoMoreMovesCheckFindsAFittingCardDeepInTheStock) {
    Klondike game;
    for (const std::string& deck : {decks::DeepStockFit(), decks::StockFitDealtLast()}) {
        RunResult fits = game.Run("settle\ndump\n", {"--deck", deck});
        ASSERT_EQ(fits.exitCode, 0) << fits.err;
        EXPECT_FALSE(Visible(fits.Dumps().back(), "NoMoreMovesPopup")) << deck;
    }
    RunResult none = game.Run("settle\ndump\n", {"--deck", decks::NoMove()});
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_TRUE(Visible(none.Dumps().back(), "NoMoreMovesPopup"));
}

// Offered once the tableau is open; pressed, it plays the game out at 1.5
// times the speed with the table locked and the new-game button greyed,
// then puts everything back.
TEST(AutocompleteE2E, FinishesAnOpenDealAtOneAndAHalfSpeed) {
    Klondike game;
    std::string script = "settle\n" + ShutSettings() + "dump\n";
    for (auto& code : decks::SortedTableauTaps()) script += "tap " + code + "\nsettle\n";
    script += "dump\npress AutocompleteBtn\nframes 3\ndump\n" + PressBottom("NewGameBtn") + "settle\ndump\n";
    RunResult r = game.Run(script, {"--deck", decks::Sorted()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_FALSE(Visible(d[0], "AutocompletePanel"));
    EXPECT_TRUE(Visible(d[1], "AutocompletePanel"));

    const json& running = d[2];
    EXPECT_FALSE(Visible(running, "AutocompletePanel"));
    EXPECT_TRUE(running["tableLocked"]);
    EXPECT_FLOAT_EQ(running["timeScale"].get<float>(), 1.5f);

    const json& won = d[3];
    for (int f = 0; f < 4; ++f) EXPECT_EQ(FoundationOf(won, f).size(), 13u) << "the greyed new game ran";
    EXPECT_TRUE(Visible(won, "FinishPopup"));
    EXPECT_FLOAT_EQ(won["timeScale"].get<float>(), 1.0f);
    EXPECT_FALSE(won["tableLocked"]);
    EXPECT_EQ(won["score"], 745);
    EXPECT_EQ(won["vegasScore"], 208);
}

}  // namespace
}  // namespace e2e
