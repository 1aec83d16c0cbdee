#include "e2e/Driver.h"
#include "e2e/decks.h"

namespace e2e {
namespace {

TEST(TapToMoveE2E, ATapSendsTheCardWhereTheSearchOrderSays) {
    Klondike game;
    std::vector<Step> steps = {
        // Foundations first: the AS goes up, the KS under it turns.
        {"tap AS", {{"Foundation1", {"AS"}}, {"Tableau6", {"2h", "3h", "jh", "qh", "KS"}}}, 15, 1, 1},
        // Two black nines on top: the first column in pile order takes the 8H.
        {"tap 8H", {{"Tableau1", {"9S", "8H"}}, {"Tableau2", {"3D"}}}, 20, 2, 2},
        // A King with no empty column fits nowhere: it stays.
        {"tap KH", {}, 20, 2, 2},
        // The 9S carries the 8H onto the TD and leaves its column empty ...
        {"tap 9S", {{"Tableau1", {}}, {"Tableau3", {"4d", "5d", "TD", "9S", "8H"}}}, 20, 3, 3},
        // ... where the KH may go now.
        {"tap KH", {{"Tableau1", {"KH"}}, {"Tableau5", {"jc", "qc", "kc", "JD"}}}, 25, 4, 4},
        // A King heading its column stays where it is.
        {"tap KH", {}, 25, 4, 4},
        // The 9C fits nowhere.
        {"tap 9C", {}, 25, 4, 4},
    };
    RunResult r = RunSteps(game, decks::Play(), steps);
    EXPECT_EQ(r.LogCount("StartCardAutoFitAnimation :Foundation1"), 1);
    EXPECT_EQ(r.LogCount("StartCardAutoFitAnimation :Tableau1"), 2);
}

TEST(TapToMoveE2E, SwitchedOffATapDoesNothing) {
    Klondike game;
    std::string script = "settle\n" + ShutSettings() + PressOptions({"TapToMoveToggle"}) +
                         "settle\ndump\ntap AS\nsettle\ntap 8H\nsettle\ndump\nprefs\n";
    RunResult r = game.Run(script, {"--deck", decks::Play()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_FALSE(d[0]["tapToMove"]);
    EXPECT_EQ(Table(d[1]), Table(d[0]));
    EXPECT_EQ(d[1]["moves"], 0);
    EXPECT_EQ(r.lines.back()["isclickon"], "false");
}

}  // namespace
}  // namespace e2e
