// The driver's real-time commands: an idle moment as the windowed loop
// lives it (it sleeps, then input arrives), and frames of uneven length.
#include <cmath>

#include "e2e/Driver.h"
#include "e2e/decks.h"

namespace e2e {
namespace {

float Distance(const json& a, const json& b) {
    return std::hypot(a["x"].get<float>() - b["x"].get<float>(), a["y"].get<float>() - b["y"].get<float>());
}

std::vector<json> Rects(const RunResult& r) {
    std::vector<json> rects;
    for (auto& j : r.lines)
        if (j.is_object() && j.contains("w")) rects.push_back(j);
    return rects;
}

// What the input starts after the loop slept plays from its first frame: in
// the input's frame the card has only begun to move, three frames later it
// is further on its way (idle moments stay under the 5 s after which the
// bottom panel shuts itself; the time slept was not run as frames after the
// input, which put the card at its destination at once).
TEST(RealTimeE2E, AfterAnIdleMomentWhatTheInputStartsPlaysFromItsFirstFrame) {
    const struct {
        const char* name;
        std::string before;  // after the deal, before the idle moment
        std::string input;
        std::string card;
    } cases[] = {
        {"stock draw", "", "tap Stock", "6D"},
        {"tap-to-move flight", "", "tap AS", "AS"},
        {"hint slide", "press SettingsArrow\nframes 12\n", "press HintBtn", "AS"},
    };
    for (const auto& c : cases)
        for (const char* idle : {"0.3", "2", "4"}) {
            SCOPED_TRACE(std::string(c.name) + " after idle " + idle);
            Klondike game;
            std::string script = "settle\n" + ShutSettings() + c.before + "rect " + c.card + "\nidle " + idle + "\n" +
                                 c.input + "\nrect " + c.card + "\nframes 3\nrect " + c.card + "\nsettle\n";
            RunResult r = game.Run(script, {"--deck", decks::Play()});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            auto rects = Rects(r);
            ASSERT_EQ(rects.size(), 3u);
            float first = Distance(rects[1], rects[0]), later = Distance(rects[2], rects[0]);
            EXPECT_GT(later, 5.0f) << "the card did not move";
            EXPECT_LT(first, later) << "the card was no longer moving after the input's frame";
        }
}

// While the loop sleeps the clock label still follows real time: it wakes
// for each second of it.
TEST(RealTimeE2E, TheClockKeepsTimeThroughAnIdleMoment) {
    Klondike game;
    RunResult r = game.Run("settle\ndump\nidle 125\nframes 1\ndump\n", {"--deck", decks::Play()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 2u);
    std::string before = d[0]["timeText"], after = d[1]["timeText"];
    int seconds = std::stoi(before.substr(6, 2)) * 60 + std::stoi(before.substr(9, 2));
    int later = std::stoi(after.substr(6, 2)) * 60 + std::stoi(after.substr(9, 2));
    EXPECT_GE(later - seconds, 124);
    EXPECT_LE(later - seconds, 126);
}

// Jittered frames repeat for a seed and, given the same game time, leave the
// same table as fixed frames: the deal and a draw end where they would.
TEST(RealTimeE2E, JitteredFramesRepeatForASeedAndEndWhereFixedFramesDo) {
    std::string script = "frames 200 jitter\nsettle\ntap Stock\nframes 30 jitter\nsettle\ndump\n";
    Klondike a, b, fixed;
    RunResult ra = a.Run(script, {"--deck", decks::Play()});
    RunResult rb = b.Run(script, {"--deck", decks::Play()});
    RunResult rf = fixed.Run("settle\ntap Stock\nsettle\ndump\n", {"--deck", decks::Play()});
    ASSERT_EQ(ra.exitCode, 0) << ra.err;
    ASSERT_EQ(rb.exitCode, 0) << rb.err;
    ASSERT_EQ(rf.exitCode, 0) << rf.err;
    EXPECT_EQ(ra.Dumps().back()["timeText"], rb.Dumps().back()["timeText"]);
    EXPECT_EQ(State(ra.Dumps().back()), State(rb.Dumps().back()));
    EXPECT_EQ(State(ra.Dumps().back()), State(rf.Dumps().back()));
}

}  // namespace
}  // namespace e2e
