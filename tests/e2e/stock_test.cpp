#include "e2e/Driver.h"
#include "e2e/decks.h"

namespace e2e {
namespace {

std::string Repeat(const std::string& lines, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += lines;
    return s;
}

std::vector<std::string> Upper(std::vector<std::string> codes) {
    for (auto& c : codes) c = Up(c);
    return codes;
}

TEST(StockE2E, DrawOneThroughTheStockThenTurnTheWasteOverInTheSameOrder) {
    Klondike game;
    std::string script = "settle\ndump\n" + Repeat("tap Stock\nsettle\n", 24) + "dump\n" +
                         "tap Stock\nsettle\ndump\ntap Stock\nsettle\ndump\n";
    RunResult r = game.Run(script, {"--deck", decks::Play()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 4u);
    auto stock = Codes(d[0]["stock"]);
    // Every card drawn, the first drawn at the bottom of the waste.
    EXPECT_TRUE(d[1]["stock"].empty());
    EXPECT_EQ(Codes(d[1]["waste"]), Upper(stock));
    EXPECT_EQ(d[1]["moves"], 24);
    // The turn-over restores the stock's order and is not a move.
    EXPECT_EQ(Codes(d[2]["stock"]), stock);
    EXPECT_TRUE(d[2]["waste"].empty());
    EXPECT_EQ(d[2]["moves"], 24);
    // The next pass starts with the card the last one started with.
    EXPECT_EQ(Codes(d[3]["waste"]), std::vector<std::string>{Up(stock[0])});
    EXPECT_EQ(d[3]["moves"], 25);
}

TEST(StockE2E, DrawThreeTakesThreeAndFinallyTheLastTwo) {
    Klondike game;
    // One card leaves the stock first (drawn and played), so 23 remain: seven
    // draws of three, then one of two.
    std::string script = "settle\n" + ShutSettings() + "tap Stock\nsettle\ndrag 6D Tableau4\nsettle\n" +
                         PressOptions({"Draw3Toggle"}) + "settle\ndump\ntap Stock\nsettle\ndump\n" +
                         Repeat("tap Stock\nsettle\n", 6) + "dump\ntap Stock\nsettle\ndump\n";
    RunResult r = game.Run(script, {"--deck", decks::Play()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_TRUE(d[0]["draw3"]);
    auto stock = Codes(d[0]["stock"]);
    ASSERT_EQ(stock.size(), 23u);
    EXPECT_EQ(Codes(d[1]["waste"]), Upper({stock[0], stock[1], stock[2]}));
    EXPECT_EQ(d[1]["moves"], d[0]["moves"].get<int>() + 1);
    EXPECT_EQ(d[2]["stock"].size(), 2u);
    EXPECT_TRUE(d[3]["stock"].empty());
    EXPECT_EQ(Codes(d[3]["waste"]), Upper(stock));
    EXPECT_EQ(d[3]["moves"], d[0]["moves"].get<int>() + 8);
}

// Vegas scoring limits the turn-overs: none in draw-one, two in draw-three.
// A refused one changes nothing: no move, no snapshot, the waste stays.
TEST(StockE2E, VegasLimitsTheTurnOvers) {
    struct Case {
        std::vector<std::string> toggles;
        int drawsPerPass;
        int turnOvers;
    };
    for (const Case& c : {Case{{"VegasScoreToggle"}, 24, 0}, Case{{"Draw3Toggle", "VegasScoreToggle"}, 8, 2}}) {
        SCOPED_TRACE(c.toggles.size() == 1 ? "draw one" : "draw three");
        Klondike game;
        // The pass counter is set when a deal starts: replay after switching.
        std::string script = "settle\n" + ShutSettings() + PressOptions(c.toggles) + PressBottom("ReplayBtn") +
                             "settle\ndump\n";
        for (int pass = 0; pass <= c.turnOvers; ++pass)
            script += Repeat("tap Stock\nsettle\n", c.drawsPerPass) + "dump\ntap Stock\nsettle\ndump\n";
        RunResult r = game.Run(script, {"--deck", decks::Play()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto d = r.Dumps();
        ASSERT_EQ(d.size(), size_t(1 + 2 * (c.turnOvers + 1)));
        EXPECT_EQ(d[0]["scoreType"], "vegas");
        EXPECT_EQ(d[0]["stockLimit"], c.turnOvers + 1);
        auto stock = Codes(d[0]["stock"]);
        for (int pass = 0; pass <= c.turnOvers; ++pass) {
            const json& drawn = d[1 + 2 * pass];
            const json& after = d[2 + 2 * pass];
            EXPECT_TRUE(drawn["stock"].empty()) << "pass " << pass;
            if (pass < c.turnOvers) {
                EXPECT_EQ(Codes(after["stock"]), stock) << "turn-over " << pass;
                EXPECT_TRUE(after["waste"].empty());
            } else {
                EXPECT_EQ(Table(after), Table(drawn)) << "the last attempt moved cards";
                EXPECT_EQ(after["moves"], drawn["moves"]);
                EXPECT_EQ(after["undoDepth"], drawn["undoDepth"]);
            }
            EXPECT_EQ(after["stockLimit"], std::max(0, c.turnOvers - pass)) << "pass " << pass;
        }
    }
}

}  // namespace
}  // namespace e2e
