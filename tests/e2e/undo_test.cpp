#include "e2e/Driver.h"
#include "e2e/decks.h"

namespace e2e {
namespace {

TEST(UndoE2E, EachUndoPutsTheTableBackAsItWasBeforeThatMove) {
    // Every kind of move: column to column (turning a card), a run of three,
    // a King to an empty column, to a foundation, draws, waste to column and
    // to foundation, and a turn-over of the whole waste.
    std::vector<std::string> moves = {"drag 8H Tableau1", "drag 7C Tableau1", "drag 9S Tableau3",
                                      "drag KH Tableau1", "drag AS Foundation1", "tap Stock",
                                      "drag 6D Tableau3", "tap Stock",        "drag 2S Foundation1"};
    for (int i = 0; i < 22; ++i) moves.push_back("tap Stock");
    moves.push_back("tap Stock");  // the turn-over

    std::string script = "settle\n" + ShutSettings() + "dump\n" + PressBottom("UndoBtn") + "settle\ndump\n";
    for (auto& m : moves) script += m + "\nsettle\ndump\n";
    for (size_t i = 0; i < moves.size(); ++i) script += PressBottom("UndoBtn") + "settle\ndump\n";
    Klondike game;
    RunResult r = game.Run(script, {"--deck", decks::Play()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 2 + 2 * moves.size());

    // Undo right after the deal: nothing to undo.
    EXPECT_TRUE(Has(d[1]["log"], "No moves to undo"));
    EXPECT_EQ(State(d[1]), State(d[0]));

    // before[k] is the state before move k; the undos walk back through them.
    std::vector<json> before;
    for (size_t k = 0; k < moves.size(); ++k) before.push_back(State(d[1 + k]));
    ASSERT_TRUE(d[1 + moves.size()]["stock"].size() == 22u) << "the turn-over did not happen";
    for (size_t u = 0; u < moves.size(); ++u) {
        size_t k = moves.size() - 1 - u;
        EXPECT_EQ(State(d[2 + moves.size() + u]), before[k]) << "undo of '" << moves[k] << "' (move " << k << ")";
    }
}

}  // namespace
}  // namespace e2e
