#include "e2e/Driver.h"
#include "platform/Screen.h"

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

// ---------------------------------------------------------------- every shape

const std::vector<std::string> kTops = {"7C", "2C", "8H", "4C", "QS", "9H", "5H"};  // seed 7's dealt tops

bool Inside(const Box& b, float w, float h) {
    return b.x >= -0.5f && b.y >= -0.5f && b.x + b.w <= w + 0.5f && b.y + b.h <= h + 0.5f;
}
bool Apart(const Box& a, const Box& b) {
    return a.x + a.w <= b.x + 0.5f || b.x + b.w <= a.x + 0.5f || a.y + a.h <= b.y + 0.5f || b.y + b.h <= a.y + 0.5f;
}
Box Union(const Box& a, const Box& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}
std::string Show(const Box& b) {
    std::ostringstream s;
    s << "(" << b.x << ", " << b.y << ", " << b.w << "x" << b.h << ")";
    return s.str();
}

// The lines one look at the table prints: the piles, the dealt tops, the card
// below each top (for the column step), the top bar, the settings panel in
// its present state and toggled, a draw from the stock between dumps, and
// where the autocomplete button will show.
std::string LookAtTheTable() {
    std::string s = "settle\n";
    for (auto& pile : PileNames()) s += "rect " + pile + "\n";
    for (auto& card : kTops) s += "rect " + card + "\n";
    s += "rect Strip\nrect SettingsPanel\npress SettingsArrow\nframes 12\nrect SettingsPanel\n";
    s += "dump\ntap Stock\nsettle\ndump\nrect Waste\nrect AutocompleteBtn\n";
    return s;
}
constexpr size_t kRectsPerLook = 13 + 7 + 5;
constexpr size_t kDumpsPerLook = 2;

// What a player needs of the table at one window size, from one look.
void ExpectAPlayableTable(const std::vector<json>& rects, const std::vector<json>& dumps, int w, int h) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ASSERT_EQ(rects.size(), kRectsPerLook);
    ASSERT_EQ(dumps.size(), kDumpsPerLook);
    const size_t piles = PileNames().size();
    std::vector<Box> boxes;
    std::vector<std::string> names;
    for (size_t i = 0; i < piles; ++i) {
        Box b = BoxOf(rects[i]);
        EXPECT_TRUE(Inside(b, float(w), float(h))) << PileNames()[i] << " " << Show(b);
        names.push_back(PileNames()[i]);
        boxes.push_back(b);
    }
    // A column is its slot and the cards down to its top one.
    std::vector<Box> fullColumns;  // and as long as a deal can make it: 19 cards
    for (size_t c = 0; c < 7; ++c) {
        Box top = BoxOf(rects[piles + c]);
        EXPECT_TRUE(Inside(top, float(w), float(h))) << kTops[c] << " " << Show(top);
        boxes[6 + c] = Union(boxes[6 + c], top);
        // The longest column a deal can grow (19 cards) stays in the window too.
        if (c >= 1) {
            Box slot = BoxOf(rects[6 + c]);
            float step = (top.y - slot.y) / float(c);
            EXPECT_GT(step, 0.15f * top.h) << "column step of Tableau" << c + 1;
            fullColumns.push_back({slot.x, slot.y, slot.w, 18 * step + slot.h});
            EXPECT_LE(slot.y + 18 * step + slot.h, h + 0.5f) << "a full Tableau" << c + 1;
        }
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_TRUE(Apart(boxes[i], boxes[j])) << names[i] << " " << Show(boxes[i]) << " overlaps " << names[j]
                                                   << " " << Show(boxes[j]);
    // Neither the top bar, the settings panel (open or shut) nor the
    // autocomplete button lies over a pile.
    const Box bar = BoxOf(rects[piles + 7]);
    EXPECT_TRUE(Inside(bar, float(w), float(h)));
    EXPECT_NEAR(bar.w, float(w), 1.0f) << "the top bar spans the window";
    const Box panels[] = {BoxOf(rects[piles + 8]), BoxOf(rects[piles + 9])};
    EXPECT_NE(panels[0].h, panels[1].h) << "the arrow toggled the panel";
    const Box autocomplete = BoxOf(rects[piles + 11]);
    EXPECT_TRUE(Inside(autocomplete, float(w), float(h))) << Show(autocomplete);
    for (const Box& panel : panels) EXPECT_TRUE(Apart(panel, autocomplete)) << "the settings panel covers autocomplete";
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(Apart(bar, boxes[i])) << "the top bar covers " << names[i];
        EXPECT_TRUE(Apart(autocomplete, boxes[i])) << "the autocomplete button " << Show(autocomplete) << " covers "
                                                   << names[i];
        for (const Box& panel : panels)
            EXPECT_TRUE(Apart(panel, boxes[i])) << "the settings panel " << Show(panel) << " covers " << names[i];
    }
    // The longest columns stay clear of the controls too; in landscape the
    // open settings panel is the one exception: the player opened it, so it
    // lies over such a column and takes the presses there (the settings
    // panel's end-to-end test holds that).
    const bool portrait = h >= w;
    const Box& shut = panels[0].h < panels[1].h ? panels[0] : panels[1];
    const Box& open = panels[0].h < panels[1].h ? panels[1] : panels[0];
    for (const Box& column : fullColumns) {
        EXPECT_TRUE(Apart(column, autocomplete)) << "a full column " << Show(column) << " reaches the autocomplete button";
        EXPECT_TRUE(Apart(column, shut)) << "a full column " << Show(column) << " reaches the shut settings panel";
        if (portrait) {
            EXPECT_TRUE(Apart(column, open)) << "a full column reaches the open settings panel";
        }
    }
    // A tap on the stock draws.
    EXPECT_EQ(dumps[1]["waste"].size(), dumps[0]["waste"].size() + 1) << "tap Stock drew nothing";
    EXPECT_TRUE(Inside(BoxOf(rects[piles + 10]), float(w), float(h)));
}

void ExpectPlayableLooks(const RunResult& r, const std::vector<std::pair<int, int>>& sizes) {
    auto rects = RectLines(r);
    auto dumps = r.Dumps();
    ASSERT_EQ(rects.size(), sizes.size() * kRectsPerLook) << r.out;
    ASSERT_EQ(dumps.size(), sizes.size() * kDumpsPerLook);
    for (size_t k = 0; k < sizes.size(); ++k)
        ExpectAPlayableTable({rects.begin() + long(k * kRectsPerLook), rects.begin() + long((k + 1) * kRectsPerLook)},
                             {dumps.begin() + long(k * kDumpsPerLook), dumps.begin() + long((k + 1) * kDumpsPerLook)},
                             sizes[k].first, sizes[k].second);
}

// From the smallest window to a 4K screen, phones from 9:16 to 9:22 and
// desktops from square to 22:9: started at that size.
TEST(LayoutE2E, EveryWindowShapeHoldsAPlayableTableAfterTheDeal) {
    const std::vector<std::pair<int, int>> sizes = {
        {320, 480}, {360, 640},  {360, 780},  {390, 844},   {412, 915},   {540, 960},   {1080, 2400}, {480, 320},
        {640, 360}, {960, 540},  {1280, 720}, {1200, 1200}, {1920, 1080}, {2560, 1080}, {3440, 1440}, {3840, 2160},
        // the extremes of the shapes the layout is made for: 9:22 and 22:9
        {360, 880}, {2200, 900},
        // large phones and tablets either way up
        {1080, 1920}, {1440, 2560}, {2560, 1440}};
    Klondike game;
    for (auto [w, h] : sizes) {
        RunResult r = game.Run(LookAtTheTable(), {"--seed", "7", "--size", std::to_string(w) + "x" + std::to_string(h)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ExpectPlayableLooks(r, {{w, h}});
    }
}

// Each resize lays the table out afresh for the size it leads to (a turn
// after the 1 s cooldown); a size below the minimum is raised to it.
TEST(LayoutE2E, EveryResizeLaysTheTableOutForTheNewSize) {
    const std::vector<std::vector<std::pair<int, int>>> sequences = {
        {{540, 960}, {1200, 1200}, {1920, 1080}},
        {{540, 960}, {300, 400}, {540, 400}},
        {{960, 540}, {1200, 960}, {2560, 1080}, {390, 844}},
    };
    Klondike game;
    for (const auto& sequence : sequences) {
        std::string script;
        std::vector<std::pair<int, int>> shown;
        for (auto [w, h] : sequence) {
            if (!script.empty()) script += "resize " + std::to_string(w) + " " + std::to_string(h) + "\nwait 1.2\n";
            script += LookAtTheTable();
            int sw = w, sh = h;
            engine::Screen::ClampToMinimum(sw, sh);
            shown.push_back({sw, sh});
        }
        auto [w0, h0] = sequence.front();
        RunResult r = game.Run(script, {"--seed", "7", "--size", std::to_string(w0) + "x" + std::to_string(h0)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ExpectPlayableLooks(r, shown);
    }
}

// A card drawn from the stock is in the air when the window turns: it goes on
// from where it is, on the new screen, to where the waste stands now, and
// never leaves the window (it used to fly on to its old place, off the top).
TEST(LayoutE2E, ACardInFlightWhenTheWindowTurnsStaysOnScreenAndLandsOnItsPile) {
    struct Turn {
        std::string from, to;
        int w, h;
    };
    const std::vector<Turn> turns = {{"540x960", "960 540", 960, 540}, {"960x540", "540 960", 540, 960},
                                     {"540x960", "2560 1080", 2560, 1080}};
    Klondike game;
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.from + " to " + t.to);
        // Seed 7's stock turns up the ace of spades first.
        std::string script = "settle\nwait 1.2\ntap Stock\nframes 2\nresize " + t.to + "\n";
        for (int i = 0; i < 30; ++i) script += "frames 1\nrect AS\n";
        script += "settle\nrect AS\nrect Waste\n";
        RunResult r = game.Run(script, {"--seed", "7", "--size", t.from});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto rects = RectLines(r);
        ASSERT_EQ(rects.size(), 32u);
        for (size_t i = 0; i < 30; ++i)
            EXPECT_TRUE(Inside(BoxOf(rects[i]), float(t.w), float(t.h))) << "frame " << i + 1 << " " << Show(BoxOf(rects[i]));
        Box landed = BoxOf(rects[30]), waste = BoxOf(rects[31]);
        EXPECT_NEAR(landed.x, waste.x, 0.5f);
        EXPECT_NEAR(landed.y, waste.y, 0.5f);
        EXPECT_NEAR(BoxOf(rects[29]).x, landed.x, 0.5f) << "it landed where it rests, no jump";
        EXPECT_NEAR(BoxOf(rects[29]).y, landed.y, 0.5f);
    }
}

// The pop-ups are laid out for the portrait canvas and scale down to fit any
// shape: every control of the options and exit pop-ups (and the exit pop-up's
// list, clear of its buttons) lies inside the window.
TEST(LayoutE2E, PopUpsFitEveryWindowShape) {
    const std::vector<std::pair<int, int>> sizes = {{320, 480}, {480, 320}, {390, 844}, {1200, 1200},
                                                    {2560, 1080}, {3840, 2160}};
    const std::vector<std::string> options = {"Draw3Toggle", "TimeMoveToggle", "CloseOptionsBtn"};
    const std::vector<std::string> exit = {"MoreGamesList", "RateUsBtn", "OtherAppsBtn", "ExitQuitBtn", "ExitCloseBtn"};
    std::string script = "settle\npress OptionsBtn\nframes 20\n";
    for (auto& name : options) script += "rect " + name + "\n";
    // The exit pop-up is always there, faded out until it is asked for.
    for (auto& name : exit) script += "rect " + name + "\n";
    Klondike game;
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        RunResult r = game.Run(script, {"--size", std::to_string(w) + "x" + std::to_string(h)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto rects = RectLines(r);
        ASSERT_EQ(rects.size(), options.size() + exit.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            Box b = BoxOf(rects[i]);
            EXPECT_TRUE(Inside(b, float(w), float(h))) << (i < options.size() ? options[i] : exit[i - options.size()])
                                                       << " " << Show(b);
        }
        const Box list = BoxOf(rects[options.size()]);
        for (size_t i = options.size() + 1; i < rects.size(); ++i)
            EXPECT_TRUE(Apart(list, BoxOf(rects[i]))) << "the list lies over " << exit[i - options.size()];
    }
}

}  // namespace
}  // namespace e2e
