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

// A script line is bounded: one longer than 64 KiB is refused without being
// held whole, and the error quotes at most 80 characters of it; a long word
// in a shorter line is cut in the message too.
// The driver's own message: stderr's last line (the log's lines come first).
std::string LastLine(const std::string& text) {
    size_t end = text.size() && text.back() == '\n' ? text.size() - 1 : text.size();
    size_t start = text.rfind('\n', end ? end - 1 : 0);
    return text.substr(start == std::string::npos ? 0 : start + 1);
}

TEST(BadInputE2E, OverlongScriptLinesAreRefusedWithAShortMessage) {
    Klondike game;
    RunResult r = game.Run("dump\ntap " + std::string(200000, 'Q') + "\ndump\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.Dumps().size(), 1u) << "the lines before it ran, none after";
    EXPECT_EQ(LastLine(r.err), "klondike: script line 2: longer than 65536 bytes: tap " + std::string(76, 'Q') + "...\n");
    EXPECT_LT(r.err.size(), 1000u);

    RunResult word = game.Run("frobnicate" + std::string(60000, 'x') + "\n");
    EXPECT_EQ(word.exitCode, 2);
    EXPECT_LT(LastLine(word.err).size(), 300u);
    EXPECT_EQ(LastLine(word.err).rfind("klondike: script line 1: unknown command 'frobnicate", 0), 0u) << word.err;
}

TEST(BadInputE2E, AScriptThatIsAFolderCannotBeRead) {
    Klondike game;
    RunResult r = game.Exec({"--headless", "--script", game.temp().path().string(), "--data-dir", game.dataDir(),
                             "--assets", KLONDIKE_ASSETS});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot read the script"), std::string::npos) << r.err;
}

// A stored value of the wrong type costs that key alone: the balance, the
// purchases and the other switches stay, and the file is not rewritten.
TEST(BadInputE2E, OneBadStoredValueCostsOnlyItsKey) {
    Klondike game;
    const std::string stored = "{\"coin\": 777, \"first\": 1, \"sound\": true, \"timenmove\": \"false\", "
                               "\"isclickon\": \"true\", \"Background\": \"2,\", \"bg\": 2}";
    std::filesystem::create_directories(game.dataDir());
    std::ofstream(game.prefsFile()) << stored;
    RunResult r = game.Run("settle\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dumps();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["coinText"], "777");
    EXPECT_FALSE(Visible(d[0], "TopBar")) << "the top-bar switch kept its value";
    EXPECT_TRUE(Has(d[0]["log"], "FilePrefs: a stored value cannot be read, using its default: sound"));
    EXPECT_FALSE(Has(d[0]["log"], "FilePrefs: preferences file is corrupt, starting empty"));
    EXPECT_EQ(ReadFile(game.prefsFile()), stored) << "nothing changed, nothing written";
}

}  // namespace
}  // namespace e2e
