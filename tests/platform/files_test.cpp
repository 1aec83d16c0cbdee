/*
 * Checks Files against real folders on disk: where the default data folder lands, byte-exact
 * reading and writing, which names are turned down, and what a failure leaves behind. Most cases
 * share a fixture that clears the log and owns a temporary folder, so what they expect of the log
 * concerns that test alone. Log lines are part of the behaviour under test: a missing file reads
 * as nothing in silence, while a refused name, a failed read or a failed write leaves a line of
 * its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/Files.h"
#include "platform/Log.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(FilesDefaultFolder, FollowsXdgDataHomeElseHome) {
    // Set for the whole test, so the fallback has one known answer whatever HOME the machine
    // itself has.
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(Files::DefaultDataFolder(), "/data/xdg/klondike");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(Files::DefaultDataFolder(), "/home/player/.local/share/klondike");
    }
    {
        // Set but empty has to count as not set: used as a plain prefix, it would give "/klondike"
        // at the root of the file system.
        ScopedEnv xdg("XDG_DATA_HOME", "");
        EXPECT_EQ(Files::DefaultDataFolder(), "/home/player/.local/share/klondike");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/dir");  // not absolute: ignored
        EXPECT_EQ(Files::DefaultDataFolder(), "/home/player/.local/share/klondike");
    }
}

// The log outlives a single test, so SetUp empties it. The folder is a member, and gtest builds a
// new fixture object for each test, so no test sees another's files.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
    TempFolder temp{"klondike-files"};
};

TEST_F(FilesTest, CreatesAMissingFolderWithItsParents) {
    // Neither "a" nor "b" exists yet, and nothing is written before the check, so the constructor
    // alone has to make all three levels.
    fs::path folder = temp.path() / "a" / "b" / "klondike";
    Files files(folder.string());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(files.PersistentDataPath(), folder.string());
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(FilesTest, BytesAndTextRoundTrip) {
    Files files(temp.path().string());
    // Zeros would end a C string early, and '\n' and '\r' would suffer from newline translation,
    // so text handling anywhere on the way would change these bytes.
    const std::vector<uint8_t> bytes = {0, 1, 2, 0xFF, 0, '\n', '\r', 0x80};
    ASSERT_TRUE(files.WriteAllBytes("blob.bin", bytes));
    EXPECT_EQ(files.ReadAllBytes("blob.bin"), bytes);

    ASSERT_TRUE(files.WriteAllText("apps.json", "{\"apps\": []}\n"));
    EXPECT_EQ(files.ReadAllText("apps.json"), "{\"apps\": []}\n");
    EXPECT_TRUE(files.Exists("apps.json"));

    // Overwriting replaces the whole content, shorter or not.
    ASSERT_TRUE(files.WriteAllText("apps.json", "[]"));
    EXPECT_EQ(files.ReadAllText("apps.json"), "[]");

    // An empty file is not a missing one: reading it gives an optional that holds zero bytes, not
    // nullopt.
    ASSERT_TRUE(files.WriteAllBytes("empty", {}));
    EXPECT_EQ(files.ReadAllBytes("empty"), std::vector<uint8_t>{});
}

TEST_F(FilesTest, WritesCreateSubfolders) {
    Files files(temp.path().string());
    ASSERT_TRUE(files.WriteAllText("icons/app-7/icon.png", "png"));
    EXPECT_EQ(files.ReadAllText("icons/app-7/icon.png"), "png");
    EXPECT_TRUE(fs::is_regular_file(temp.path() / "icons" / "app-7" / "icon.png"));
}

TEST_F(FilesTest, MissingFilesReadAsNothingWithoutComplaint) {
    Files files(temp.path().string());
    EXPECT_FALSE(files.Exists("nothing.txt"));
    EXPECT_EQ(files.ReadAllText("nothing.txt"), std::nullopt);
    EXPECT_EQ(files.ReadAllBytes("dir/nothing.bin"), std::nullopt);
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(FilesTest, AFolderIsNotReadAsAFile) {
    Files files(temp.path().string());
    fs::create_directory(temp.path() / "sub");
    EXPECT_EQ(files.ReadAllText("sub"), std::nullopt);
    // Something does exist under this name, so unlike a missing file this counts as a failed read
    // and is logged.
    EXPECT_TRUE(Log::Contains(Files::kReadFailedLine));
}

TEST_F(FilesTest, NamesLeavingTheFolderAreRefused) {
    // The data folder is one level down, so that "../outside.txt" leads to a real file inside temp
    // and a name wrongly let through would have something to read or overwrite.
    fs::path data = temp.path() / "data";
    Files files(data.string());
    std::ofstream(temp.path() / "outside.txt") << "secret";
    // "icons/.." stays inside but names the data folder itself, not a file. The last name holds a
    // zero byte, so its length is passed explicitly, less one for the terminator; built from the
    // literal alone it would be just "ok".
    const std::string bad[] = {
        "",
        "/etc/passwd",
        (temp.path() / "outside.txt").string(),
        "..",
        "../outside.txt",
        "icons/../../outside.txt",
        "icons/..",
        std::string("ok\0/../../outside.txt", sizeof("ok\0/../../outside.txt") - 1),
    };
    for (const std::string& name : bad) {
        SCOPED_TRACE(name);
        Log::Clear();
        EXPECT_FALSE(files.Exists(name));
        EXPECT_EQ(files.ReadAllText(name), std::nullopt);
        EXPECT_EQ(files.ReadAllBytes(name), std::nullopt);
        EXPECT_FALSE(files.WriteAllText(name, "overwritten"));
        EXPECT_FALSE(files.WriteAllBytes(name, {1, 2}));
        // One line for each of the five calls above: the existence check, both reads and both
        // writes refuse the name, and none does so silently.
        EXPECT_EQ(Log::Count(Files::kBadNameLine), 5);
    }
    std::ifstream in(temp.path() / "outside.txt");
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "secret");
}

TEST_F(FilesTest, DotsInsideANameAreFine) {
    Files files(temp.path().string());
    // Only a component that is exactly ".." climbs a level. A plain search for ".." would wrongly
    // turn down "a..b", "..hidden", "v1.2..3/x" and "dots.../x".
    for (const char* name : {"a..b", "..hidden", "v1.2..3/x", "./here.txt", "dots.../x"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(files.WriteAllText(name, "ok"));
        EXPECT_EQ(files.ReadAllText(name), "ok");
    }
    EXPECT_FALSE(Log::Contains(Files::kBadNameLine));
}

TEST_F(FilesTest, AnUnusableFolderIsLoggedAndWritesFail) {
    // A regular file where a parent folder is needed makes creation fail for any user, even root,
    // whom permission bits would not stop.
    std::ofstream(temp.path() / "plain-file") << "x";
    Files files((temp.path() / "plain-file" / "klondike").string());
    EXPECT_TRUE(Log::Contains(Files::kCreateFailedLine));
    EXPECT_FALSE(files.WriteAllText("a.txt", "x"));
    EXPECT_TRUE(Log::Contains(Files::kWriteFailedLine));
    EXPECT_EQ(files.ReadAllText("a.txt"), std::nullopt);
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldContentAndNoTempFiles) {
    Files files(temp.path().string());
    ASSERT_TRUE(files.WriteAllText("keep/a.txt", "old"));
    // A folder where the temp file would be renamed to makes the rename fail.
    fs::create_directories(temp.path() / "keep" / "b.txt" / "inner");
    EXPECT_FALSE(files.WriteAllText("keep/b.txt", "new"));
    EXPECT_EQ(files.ReadAllText("keep/a.txt"), "old");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp.path() / "keep")) names.push_back(entry.path().filename());
    // The order of directory_iterator is unspecified, hence the sort. A temp file left behind
    // would show up as a third name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST(FilesCurrent, CanBeReplacedAndRestored) {
    TempFolder temp{"klondike-files"};
    // Should this be the first use, the default folder lands in temp, not in $HOME.
    ScopedEnv xdg("XDG_DATA_HOME", (temp.path() / "xdg").c_str());
    Files mine(temp.path().string());
    Files::SetCurrent(&mine);
    EXPECT_EQ(Files::Current().PersistentDataPath(), temp.path().string());
    // Ends the replacement while mine is still alive, so that no later test works with an object
    // that is gone.
    Files::SetCurrent(nullptr);
    EXPECT_NE(&Files::Current(), &mine);
}

}  // namespace
}  // namespace engine
