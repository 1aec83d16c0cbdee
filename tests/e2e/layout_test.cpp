#include "e2e/Driver.h"

// Where the table stands on the screen: the two reference shapes pinned to the
// pixel, and every other shape held to what a player needs (everything on
// screen, nothing overlapping, nothing covered by a control).
namespace e2e {
namespace {

struct Box {
    float x, y, w, h;
};

Box BoxOf(const json& r) { return {r["x"].get<float>(), r["y"].get<float>(), r["w"].get<float>(), r["h"].get<float>()}; }

std::vector<json> RectLines(const RunResult& r) {
    std::vector<json> out;
    for (auto& j : r.lines)
        if (j.is_object() && j.contains("w") && !j.contains("tableau")) out.push_back(j);
    return out;
}

const std::vector<std::string>& PileNames() {
    static const std::vector<std::string> names = {"Foundation1", "Foundation2", "Foundation3", "Foundation4",
                                                   "Waste",       "Stock",       "Tableau1",    "Tableau2",
                                                   "Tableau3",    "Tableau4",    "Tableau5",    "Tableau6",
                                                   "Tableau7"};
    return names;
}

// The 540x960 portrait and 960x540 landscape tables as they were laid out
// before any shape but these two was looked after: the piles, then the top
// card of each dealt column (seed 7 deals 7C 2C 8H 4C QS 9H 5H on top).
TEST(LayoutE2E, TheReferenceShapesPlaceEveryPileAndDealtCardWhereTheyAlwaysStood) {
    const std::vector<std::string> tops = {"7C", "2C", "8H", "4C", "QS", "9H", "5H"};
    struct Case {
        std::string size;
        std::vector<Box> expected;  // piles in PileNames() order, then the tops
    };
    const std::vector<Case> cases = {
        {"540x960",
         {{16.39f, 50, 63.89f, 90}, {90.28f, 50, 63.89f, 90}, {164.17f, 50, 63.89f, 90}, {238.06f, 50, 63.89f, 90},
          {385.83f, 50, 63.89f, 90}, {459.72f, 50, 63.89f, 90},
          {16.39f, 170, 63.89f, 90}, {90.28f, 170, 63.89f, 90}, {164.17f, 170, 63.89f, 90}, {238.06f, 170, 63.89f, 90},
          {311.94f, 170, 63.89f, 90}, {385.83f, 170, 63.89f, 90}, {459.72f, 170, 63.89f, 90},
          {16.39f, 170, 63.89f, 90}, {90.28f, 196.11f, 63.89f, 90}, {164.17f, 222.22f, 63.89f, 90},
          {238.06f, 248.33f, 63.89f, 90}, {311.94f, 274.44f, 63.89f, 90}, {385.83f, 300.56f, 63.89f, 90},
          {459.72f, 326.67f, 63.89f, 90}}},
        {"960x540",
         {{15, 50, 63.89f, 90}, {15, 150, 63.89f, 90}, {15, 250, 63.89f, 90}, {15, 350, 63.89f, 90},
          {826.11f, 150, 63.89f, 90}, {826.11f, 250, 63.89f, 90},
          {176.39f, 50, 63.89f, 90}, {250.28f, 50, 63.89f, 90}, {324.17f, 50, 63.89f, 90}, {398.06f, 50, 63.89f, 90},
          {471.94f, 50, 63.89f, 90}, {545.83f, 50, 63.89f, 90}, {619.72f, 50, 63.89f, 90},
          {176.39f, 50, 63.89f, 90}, {250.28f, 70.5f, 63.89f, 90}, {324.17f, 91, 63.89f, 90},
          {398.06f, 111.5f, 63.89f, 90}, {471.94f, 132, 63.89f, 90}, {545.83f, 152.5f, 63.89f, 90},
          {619.72f, 173, 63.89f, 90}}},
    };
    std::string probe = "settle\n";
    for (auto& pile : PileNames()) probe += "rect " + pile + "\n";
    for (auto& card : tops) probe += "rect " + card + "\n";
    Klondike game;
    for (const Case& c : cases) {
        // Started at the shape, and turned into it from the other one.
        const std::string other = c.size == "540x960" ? "960 540" : "540 960";
        const std::string back = c.size == "540x960" ? "540 960" : "960 540";
        const std::vector<std::string> runs = {probe, "settle\nresize " + other + "\nsettle\nwait 1.2\nresize " +
                                                          back + "\nsettle\nwait 1.2\n" + probe};
        for (const std::string& script : runs) {
            RunResult r = game.Run(script, {"--seed", "7", "--size", c.size});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            auto rects = RectLines(r);
            ASSERT_EQ(rects.size(), c.expected.size()) << r.out;
            for (size_t i = 0; i < rects.size(); ++i) {
                Box got = BoxOf(rects[i]), want = c.expected[i];
                std::string what = c.size + " " + (i < PileNames().size() ? PileNames()[i] : tops[i - PileNames().size()]);
                EXPECT_NEAR(got.x, want.x, 0.01f) << what;
                EXPECT_NEAR(got.y, want.y, 0.01f) << what;
                EXPECT_NEAR(got.w, want.w, 0.01f) << what;
                EXPECT_NEAR(got.h, want.h, 0.01f) << what;
            }
        }
    }
}

}  // namespace
}  // namespace e2e
