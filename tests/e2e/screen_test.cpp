#include "e2e/Driver.h"
#include "e2e/decks.h"

namespace e2e {
namespace {

std::string Repeat(const std::string& lines, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += lines;
    return s;
}

std::vector<json> Rects(const RunResult& r) {
    std::vector<json> out;
    for (auto& j : r.lines)
        if (j.is_object() && j.contains("w") && !j.contains("tableau")) out.push_back(j);
    return out;
}

float X(const json& r) { return r["x"].get<float>(); }
float Y(const json& r) { return r["y"].get<float>(); }
float W(const json& r) { return r["w"].get<float>(); }
float H(const json& r) { return r["h"].get<float>(); }

// The landscape arrangement: foundations in a column at the left, stock and
// waste at the right, the tableau between them with a 41-unit step; and back.
TEST(OrientationE2E, TurningTheScreenSwitchesBetweenTheTwoArrangements) {
    Klondike game;
    std::string probe = "dump\nrect Foundation1\nrect Foundation2\nrect Foundation3\nrect Foundation4\n"
                        "rect Waste\nrect Stock\nrect Tableau1\nrect Tableau7\nrect 8s\nrect 5D\n";
    std::string script = "settle\n" + probe + "resize 960 540\nsettle\n" + probe + "resize 540 960\nsettle\n" + probe;
    RunResult r = game.Run(script, {"--deck", decks::NoMove()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    auto rects = Rects(r);
    ASSERT_EQ(d.size(), 3u);
    ASSERT_EQ(rects.size(), 30u);
    // At 540x960 and 960x540 the canvas factor is 0.5.
    for (int turn = 0; turn < 3; ++turn) {
        bool portrait = turn != 1;
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        EXPECT_EQ(d[turn]["portrait"], portrait);
        const json* r0 = &rects[10 * turn];
        auto f = [&](int i) { return r0[i]; };
        const json &waste = r0[4], &stock = r0[5], &t1 = r0[6], &t7 = r0[7], &covered = r0[8], &top = r0[9];
        float step = Y(top) - Y(covered);
        EXPECT_NEAR(step, (portrait ? 52.2222f : 41.0f) * 0.5f, 0.05f);
        float screenW = portrait ? 540 : 960, screenH = portrait ? 960 : 540;
        for (int i = 0; i < 10; ++i) {
            EXPECT_GE(X(r0[i]), 0) << i;
            EXPECT_GE(Y(r0[i]), 0) << i;
            EXPECT_LE(X(r0[i]) + W(r0[i]), screenW) << i;
            EXPECT_LE(Y(r0[i]) + H(r0[i]), screenH) << i;
        }
        if (portrait) {
            // One row: foundations, then waste and stock, above the columns.
            for (int i = 1; i < 4; ++i) EXPECT_EQ(Y(f(i)), Y(f(0)));
            EXPECT_LT(X(f(3)), X(waste));
            EXPECT_LT(X(waste), X(stock));
            EXPECT_LT(Y(f(0)) + H(f(0)), Y(t1));
        } else {
            // A column of foundations left of the tableau, stock and waste right of it.
            for (int i = 1; i < 4; ++i) {
                EXPECT_EQ(X(f(i)), X(f(0)));
                EXPECT_GT(Y(f(i)), Y(f(i - 1)) + H(f(i - 1)) - 0.01f);
            }
            EXPECT_LT(X(f(0)) + W(f(0)), X(t1));
            // The waste fans two steps (100 units) to its left.
            EXPECT_GT(X(waste) - 50.0f, X(t7) + W(t7));
            EXPECT_EQ(X(stock), X(waste));
            EXPECT_GT(Y(stock), Y(waste));
        }
    }
}

TEST(OrientationE2E, ASecondTurnWithinTheCooldownWaitsForIt) {
    Klondike game;
    std::string script = "settle\nresize 960 540\nframes 10\nresize 540 960\nframes 10\ndump\nwait 1.2\ndump\n";
    RunResult r = game.Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_FALSE(d[0]["portrait"]);
    EXPECT_TRUE(d[1]["portrait"]);
}

// A turn while a refused tap shakes the KH (no empty column) ends the shake with the card back in its column.
TEST(OrientationE2E, ATurnDuringAShakeEndsItWithTheCardsInPlace) {
    Klondike game;
    std::string script = "settle\ndump\nresize 960 540\nsettle\nrect KH\nframes 3\ntap KH\nframes 4\n"
                         "resize 540 960\nframes 2\nresize 960 540\nsettle\nwait 1.2\nsettle\nrect KH\ndump\n";
    RunResult r = game.Run(script, {"--deck", decks::Play()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    auto rects = Rects(r);
    ASSERT_EQ(d.size(), 2u);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1], rects[0]);
    EXPECT_EQ(Table(d[1]), Table(d[0]));
}

// A turn during a hint lets the move being shown finish and shows no more:
// the 8H, whose move would come after the AS's, never leaves its place.
TEST(OrientationE2E, ATurnDuringAHintEndsTheShowAfterTheCurrentMove) {
    Klondike game;
    std::string script = "settle\n" + ShutSettings() + "press SettingsArrow\nframes 12\npress HintBtn\nframes 5\n"
                         "resize 960 540\nframes 2\n" + Repeat("rect 8H\nframes 3\n", 100) + "settle\nrect 8H\ndump\n";
    RunResult r = game.Run(script, {"--deck", decks::Play()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto rects = Rects(r);
    ASSERT_EQ(rects.size(), 101u);
    for (size_t i = 0; i + 1 < rects.size(); ++i) EXPECT_EQ(rects[i], rects.back()) << "the 8H moved at sample " << i;
    EXPECT_FALSE(r.Dumps().back()["portrait"]);
    EXPECT_FALSE(r.Dumps().back()["tableLocked"]);
}

// Pop-ups dim the table to 0.65 and block it; closing lights it and lets input through.
TEST(PopupE2E, APopUpDimsAndBlocksTheTableUntilItCloses) {
    Klondike game;
    std::string open = "press SettingsArrow\nframes 12\npress OptionsBtn\nframes 20\n";
    std::string script = "settle\n" + ShutSettings() + "shot " + (game.temp() / "open-before.png") + "\n" + open +
                         "shot " + (game.temp() / "open.png") + "\ntap AS\nsettle\ndump\n" +
                         "press CloseOptionsBtn\nframes 20\nshot " + (game.temp() / "closed.png") +
                         "\npress SettingsArrow\nframes 12\ntap AS\nsettle\ndump\n";
    RunResult r = game.Run(script, {"--deck", decks::Play()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_TRUE(Visible(d[0], "OptionsPanel"));
    EXPECT_TRUE(d[0]["foundations"][0].empty()) << "the tap went through the pop-up";
    EXPECT_FALSE(Visible(d[1], "OptionsPanel"));
    EXPECT_EQ(FoundationOf(d[1], 0), std::vector<std::string>{"AS"});

    Picture before(game.temp() / "open-before.png"), open_(game.temp() / "open.png"),
        closed(game.temp() / "closed.png");
    ASSERT_TRUE(before.ok() && open_.ok() && closed.ok());
    // The bare table at the lower left, outside the options window: 35% of its light.
    json corner = {{"x", 5}, {"y", 700}, {"w", 20}, {"h", 20}};
    EXPECT_NEAR(open_.Brightness(corner), 0.35f * before.Brightness(corner), 0.02f);
    EXPECT_NEAR(closed.Brightness(corner), before.Brightness(corner), 0.01f);
    // The top bar stays uncovered.
    json bar = {{"x", 0}, {"y", 0}, {"w", 540}, {"h", 38}};
    EXPECT_NEAR(open_.Brightness(bar), before.Brightness(bar), 0.02f);
}

// The settings panel's heights, frame by frame, at full size (1 pixel per unit).
TEST(SettingsPanelE2E, SlidesShutAndOpenAndShutsItselfFiveSecondsAfterOpening) {
    Klondike game;
    std::string sample = "rect SettingsPanel\nframes 1\n";
    std::string script = "settle\npress SettingsArrow\n" + Repeat(sample, 10) + "press SettingsArrow\n" +
                         Repeat(sample, 10) + "wait 4.7\n" + Repeat(sample, 30) +
                         // A tap during the slide reverses it from the far end.
                         "press SettingsArrow\n" + Repeat(sample, 4) + "press SettingsArrow\n" + Repeat(sample, 3) +
                         "press SettingsArrow\n" + Repeat(sample, 3);
    RunResult r = game.Run(script, {"--size", "1080x1920"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int> h;
    for (auto& rect : Rects(r)) h.push_back(int(std::lround(H(rect))));
    ASSERT_EQ(h.size(), 60u);
    std::vector<int> shutting{250, 225, 200, 175, 150, 125, 100, 75, 50, 50};
    std::vector<int> opening{77, 102, 127, 152, 177, 202, 227, 252, 277, 277};
    EXPECT_EQ(std::vector<int>(h.begin(), h.begin() + 10), shutting);
    EXPECT_EQ(std::vector<int>(h.begin() + 10, h.begin() + 20), opening);
    // The open panel stays until 5 s after it opened, then shuts by itself.
    auto autoHide = std::vector<int>(h.begin() + 20, h.begin() + 50);
    auto firstShut = std::find(autoHide.begin(), autoHide.end(), 250);
    ASSERT_NE(firstShut, autoHide.end()) << "no auto-hide";
    EXPECT_TRUE(std::all_of(autoHide.begin(), firstShut, [](int v) { return v == 277; }));
    EXPECT_EQ(std::vector<int>(firstShut, firstShut + 9), std::vector<int>(shutting.begin(), shutting.end() - 1));
    // Opening (77, 102, 127, 152), then a tap: the hide starts at 275; a tap
    // again: the show starts at 52.
    EXPECT_EQ(std::vector<int>(h.begin() + 50, h.begin() + 54), (std::vector<int>{77, 102, 127, 152}));
    EXPECT_EQ(std::vector<int>(h.begin() + 54, h.begin() + 57), (std::vector<int>{250, 225, 200}));
    EXPECT_EQ(std::vector<int>(h.begin() + 57, h.begin() + 60), (std::vector<int>{77, 102, 127}));
}

// The shut panel is a strip along the bottom; a tap anywhere on it opens the
// panel, not only on the arrow in its middle, and a tap on the open panel's
// top strip shuts it again, in portrait as in landscape and on an ultra-wide
// screen. The taps land near the strip's ends, well away from the arrow.
TEST(SettingsPanelE2E, TheWholeStripAlongItsTopOpensAndShutsThePanel) {
    for (const char* size : {"540x960", "1280x720", "2560x1080"}) {
        SCOPED_TRACE(size);
        Klondike game;
        // The first rect is taken with the panel shut (it shuts itself after 5 s).
        std::string script = "settle\nwait 6\nrect SettingsPanel\nrect SettingsArrow\n";
        RunResult first = game.Run(script, {"--size", size});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        auto shut = Rects(first);
        ASSERT_EQ(shut.size(), 2u);
        const json& arrow = shut[1];
        auto at = [](float x, float y) {
            std::ostringstream point;
            point << "@" << int(x) << "," << int(y);
            return point.str();
        };
        float left = X(shut[0]) + 12, right = X(shut[0]) + W(shut[0]) - 12;
        EXPECT_LT(left + 40, X(arrow) + W(arrow) * 0.5f - 90) << "the taps would not be away from the arrow";
        std::string tapLeftEnd = "tap " + at(left, Y(shut[0]) + H(shut[0]) * 0.5f) + "\nframes 12\n";
        RunResult r = game.Run(script + tapLeftEnd + "rect SettingsPanel\n", {"--size", size});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto opened = Rects(r);
        ASSERT_EQ(opened.size(), 3u);
        EXPECT_GT(H(opened[2]), 3 * H(shut[0])) << "a tap at the strip's left end did not open the panel";
        // The open panel's top strip, at its right end, above the buttons.
        std::string tapRightEnd = "tap " + at(right, Y(opened[2]) + 8) + "\nframes 12\n";
        r = game.Run(script + tapLeftEnd + "rect SettingsPanel\n" + tapRightEnd + "rect SettingsPanel\n",
                     {"--size", size});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto again = Rects(r);
        ASSERT_EQ(again.size(), 4u);
        EXPECT_NEAR(H(again[3]), H(shut[0]), 0.5f) << "a tap at the open strip's right end did not shut the panel";
    }
}

// In 16:9 landscape the open panel reaches up over the longest columns. The
// player opened it to use it: it lies over such a column, and its button
// there takes the press (the press command refuses a button something else
// covers, with status 2). That button is Exit, which with no catalogue to
// show quits the game: the script ends there. Shut, the strip lies below the
// column's last card.
TEST(SettingsPanelE2E, TheOpenPanelLiesOverALongColumnAndTakesThePress) {
    Klondike game;
    std::string script = "settle\n";
    for (auto& code : decks::LongColumnDraws()) script += "tap Stock\nsettle\ntap " + code + "\nsettle\n";
    script += "wait 6\ndump\nrect 2H\nrect SettingsPanel\npress SettingsArrow\nframes 12\nrect ExitBtn\n"
              "press ExitBtn\nframes 20\ndump\n";
    RunResult r = game.Run(script, {"--deck", decks::LongColumn(), "--size", "1280x720"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    auto rects = Rects(r);
    ASSERT_EQ(rects.size(), 3u);
    ASSERT_EQ(Column(d[0], 6).size(), 18u);
    const json &last = rects[0], &strip = rects[1], &exit = rects[2];
    EXPECT_LE(Y(last) + H(last), Y(strip)) << "the shut strip covers the column";
    // The case in question: the column's last card and the Exit button overlap.
    EXPECT_LT(X(exit), X(last) + W(last));
    EXPECT_LT(X(last), X(exit) + W(exit));
    EXPECT_LT(Y(exit), Y(last) + H(last));
    EXPECT_EQ(d.size(), 1u) << "the game did not quit";
}

}  // namespace
}  // namespace e2e
