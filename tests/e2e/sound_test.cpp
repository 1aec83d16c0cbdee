#include "e2e/Driver.h"
#include "e2e/decks.h"

namespace e2e {
namespace {

int CountOf(const json& sounds, const std::string& clip) { return int(std::count(sounds.begin(), sounds.end(), clip)); }

// A fresh install is silent; the sound switch turns the card sounds on, and
// the choice and a hidden top bar survive a restart.
TEST(SoundE2E, SilentUntilSwitchedOnAndTheChoicesSurviveARestart) {
    Klondike game;
    std::string script = "settle\n" + ShutSettings() + "dump\ndrag 8H Tableau1\nsettle\ndump\n" +
                         PressOptions({"SoundToggle", "TimeMoveToggle"}) + "settle\ndump\n" +
                         "drag 7C Tableau1\nsettle\ndump\nprefs\nrestart\nsettle\ndump\ndrag 8H Tableau1\nsettle\ndump\n";
    RunResult r = game.Run(script, {"--deck", decks::Play()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 6u);
    EXPECT_TRUE(d[0]["sounds"].empty()) << "the deal made a sound on a fresh install";
    EXPECT_TRUE(d[1]["sounds"].empty()) << "a move made a sound on a fresh install";
    EXPECT_TRUE(Visible(d[1], "TopBar"));
    // Switched on: the switch's own tap clicks, then the top bar goes.
    EXPECT_GE(CountOf(d[2]["sounds"], "click"), 1);
    EXPECT_FALSE(Visible(d[2], "TopBar"));
    // A move: the pick, the drop, and the turned card.
    for (const char* clip : {"pick", "drop", "reverse"}) EXPECT_EQ(CountOf(d[3]["sounds"], clip), 1) << clip;
    json prefs = r.lines[4];
    EXPECT_EQ(prefs["sound"], 1);
    EXPECT_EQ(prefs["timenmove"], "false");
    // After the restart.
    EXPECT_FALSE(Visible(d[4], "TopBar"));
    EXPECT_FALSE(d[4]["sounds"].empty()) << "the deal is silent after the restart";
    EXPECT_GE(CountOf(d[5]["sounds"], "drop"), 1);
}

// Sounds within 0.075 s of the last one are dropped, except the click.
TEST(SoundE2E, CardSoundsAreThinnedButAClickAlwaysPlays) {
    std::string prelude = "settle\n" + ShutSettings() + PressOptions({"SoundToggle", "Draw3Toggle"}) + "settle\ndump\n";
    std::string perFrame;
    for (int i = 0; i < 30; ++i) perFrame += "frames 1\ndump\n";

    // Three cards drawn at once: one pick and one drop.
    Klondike game;
    RunResult draw = game.Run(prelude + "tap Stock\nsettle\ndump\n", {"--deck", decks::Play()});
    ASSERT_EQ(draw.exitCode, 0) << draw.err;
    json drawn = draw.Dumps().back();
    EXPECT_EQ(drawn["waste"].size(), 3u);
    EXPECT_EQ(CountOf(drawn["sounds"], "drop"), 1);
    EXPECT_EQ(CountOf(drawn["sounds"], "pick"), 1);

    // Find the frame the drop plays in, then tap a control on the next frame:
    // within the 0.075 s lock, and the click still plays.
    Klondike first;
    RunResult timing = first.Run(prelude + "tap Stock\n" + perFrame, {"--deck", decks::Play()});
    ASSERT_EQ(timing.exitCode, 0) << timing.err;
    auto frames = timing.Dumps();
    int dropFrame = -1;
    for (size_t i = 1; i < frames.size() && dropFrame < 0; ++i)
        if (CountOf(frames[i]["sounds"], "drop")) dropFrame = int(i);
    ASSERT_GT(dropFrame, 0) << "no drop sound";

    Klondike second;
    std::string script = prelude + "tap Stock\nframes " + std::to_string(dropFrame) + "\npress SettingsArrow\ndump\n";
    RunResult clicked = second.Run(script, {"--deck", decks::Play()});
    ASSERT_EQ(clicked.exitCode, 0) << clicked.err;
    json last = clicked.Dumps().back();
    EXPECT_EQ(CountOf(last["sounds"], "drop"), 1);
    EXPECT_EQ(CountOf(last["sounds"], "click"), 1) << "the click was swallowed by the lock";
}

}  // namespace
}  // namespace e2e
