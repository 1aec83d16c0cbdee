#include "e2e/Driver.h"
#include "e2e/decks.h"

namespace e2e {
namespace {

// Each drag kind with its points and move, the +5 of a turned card, and the
// refused drops that change nothing.
TEST(DragE2E, MovesEarnTheirPointsAndRefusedDropsChangeNothing) {
    Klondike game;
    std::string deck = decks::Play();
    std::vector<Step> steps = {
        // A single card onto a column; the 3D under it turns (+5).
        {"drag 8H Tableau1", {{"Tableau1", {"9S", "8H"}}, {"Tableau2", {"3D"}}}, 5, 1, 1},
        {"drag 7C Tableau1", {{"Tableau1", {"9S", "8H", "7C"}}, {"Tableau4", {"4h", "5h", "6H"}}}, 10, 2, 2},
        // A run of three onto the TD; the column left behind is empty.
        {"drag 9S Tableau3",
         {{"Tableau1", {}}, {"Tableau3", {"4d", "5d", "TD", "9S", "8H", "7C"}}}, 10, 3, 3},
        // A King to the empty column; the JD under it turns.
        {"drag KH Tableau1", {{"Tableau1", {"KH"}}, {"Tableau5", {"jc", "qc", "kc", "JD"}}}, 15, 4, 4},
        // An Ace to a foundation: +10 and the KS under it turns.
        {"drag AS Foundation1",
         {{"Foundation1", {"AS"}}, {"Tableau6", {"2h", "3h", "jh", "qh", "KS"}}}, 30, 5, 5, -47},
        // Refused by the rules: flies home, no move, no points, no snapshot.
        {"drag 9C Tableau2", {}, 30, 5, 5},
        // Released over the bare table: likewise.
        {"drag 9C @270,700", {}, 30, 5, 5},
        // Dropped on the waste: ignored.
        {"drag 9C Waste", {}, 30, 5, 5},
        // The waste's card onto a column: +5.
        {"tap Stock", {{"Stock", StockAfterDraws(deck, 1)}, {"Waste", {"6D"}}}, 30, 6, 6},
        {"drag 6D Tableau3", {{"Waste", {}}, {"Tableau3", {"4d", "5d", "TD", "9S", "8H", "7C", "6D"}}}, 35, 7, 7},
        // The waste's card onto a foundation: +15.
        {"tap Stock", {{"Stock", StockAfterDraws(deck, 2)}, {"Waste", {"2S"}}}, 35, 8, 8},
        {"drag 2S Foundation1", {{"Waste", {}}, {"Foundation1", {"AS", "2S"}}}, 50, 9, 9, -42},
    };
    RunSteps(game, deck, steps);
}

}  // namespace
}  // namespace e2e
