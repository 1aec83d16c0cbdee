#include "e2e/Driver.h"
#include "e2e/decks.h"

namespace e2e {
namespace {

TEST(DealE2E, DealsTheGivenDeckAndLocksTheTableUntilItsLastTableauCardLands) {
    Klondike game;
    std::string deck = decks::Play();
    std::string script;
    for (int i = 0; i < 150; ++i) script += "dump\nframes 1\n";
    script += "settle\ndump\n";
    RunResult r = game.Run(script, {"--deck", deck});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Dumps();
    ASSERT_GE(dumps.size(), 2u);

    // Columns of 1..7 cards in the given order, only the last face up; the
    // stock face down with position 51 next to be drawn.
    auto codes = DeckCodes(deck);
    const json& dealt = dumps.back();
    size_t position = 0;
    for (int c = 0; c < 7; ++c) {
        std::vector<std::string> expected;
        for (int k = 0; k <= c; ++k, ++position) expected.push_back(k == c ? codes[position] : Down(codes[position]));
        EXPECT_EQ(Column(dealt, c), expected) << "column " << c;
    }
    std::vector<std::string> stock;
    for (int p = 51; p >= 28; --p) stock.push_back(Down(codes[p]));
    EXPECT_EQ(Codes(dealt["stock"]), stock);
    EXPECT_TRUE(dealt["waste"].empty());
    EXPECT_EQ(dealt["undoDepth"], 0);
    EXPECT_EQ(r.LogCount("Dealing Wiht Random Deal Algorithm"), 1);

    // Locked while the deal flies; the first unlocked frame has all 28 tableau cards down.
    auto tableauCards = [](const json& d) {
        size_t n = 0;
        for (auto& column : d["tableau"]) n += column.size();
        return n;
    };
    ASSERT_TRUE(dumps.front()["tableLocked"]);
    bool sawPartialLocked = false;
    for (auto& d : dumps) {
        if (d["tableLocked"]) {
            sawPartialLocked |= tableauCards(d) < 28;
            continue;
        }
        EXPECT_EQ(tableauCards(d), 28u) << "unlocked before the deal ended";
        break;
    }
    EXPECT_TRUE(sawPartialLocked);
}

}  // namespace
}  // namespace e2e
