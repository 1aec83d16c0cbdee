#include "e2e/Driver.h"
#include "e2e/decks.h"

namespace e2e {
namespace {

// A drag begun while the stock draws or an undo runs is refused: the AS,
// which a drag could otherwise take to a foundation, stays in its column.
TEST(BadInputE2E, ADragDuringADrawOrAnUndoIsRefused) {
    Klondike game;
    std::string script = "settle\n" + ShutSettings() + "dump\ntap Stock\ndrag AS Foundation1\nsettle\ndump\n" +
                         "press SettingsArrow\nframes 12\npress UndoBtn\ndrag AS Foundation1\nsettle\ndump\n" +
                         "drag AS Foundation1\nsettle\ndump\n";
    RunResult r = game.Run(script, {"--deck", decks::Play()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 4u);
    // The draw happened, the drag did not.
    EXPECT_EQ(Codes(d[1]["waste"]), std::vector<std::string>{"6D"});
    EXPECT_TRUE(d[1]["foundations"][0].empty());
    EXPECT_EQ(d[1]["moves"], 1);
    // The undo happened, the drag did not.
    EXPECT_EQ(State(d[2]), State(d[0]));
    // Once the table rests the same drag goes through.
    EXPECT_EQ(FoundationOf(d[3], 0), std::vector<std::string>{"AS"});
}

TEST(BadInputE2E, ACorruptPreferencesFileStartsAsAFirstStartAndIsKeptAside) {
    Klondike game;
    const std::string corrupt = "{\"coin\": 12, \"first\": 1, oops";
    std::filesystem::create_directories(game.dataDir());
    std::ofstream(game.prefsFile()) << corrupt;
    RunResult r = game.Run("settle\ndump\nprefs\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["coinText"], "15000000");
    EXPECT_EQ(r.lines.back()["first"], 1);
    EXPECT_TRUE(Has(d[0]["log"], "FilePrefs: preferences file is corrupt, starting empty"));
    // The bad file is still there under another name; the new one is sound.
    int keptAside = 0;
    for (auto& entry : std::filesystem::directory_iterator(game.dataDir()))
        if (entry.path().filename() != "prefs.json" && ReadFile(entry.path()) == corrupt) ++keptAside;
    EXPECT_EQ(keptAside, 1);
    EXPECT_EQ(json::parse(ReadFile(game.prefsFile()))["coin"], 15000000);
}

}  // namespace
}  // namespace e2e
