/*
 * Checks the preference stores: a contract run against both the in-memory and the file-backed
 * store, then the file store's handling of restarts, damaged files, single bad values, failed
 * saves and leftover temp files. The file tests write raw text or use one store, open another on
 * the same path, and compare what it reads with the bytes and names left in a temporary folder.
 * Log lines are part of the expected result, so the fixture empties the shared log before each
 * test. Each change is saved as it is made, which is why tests can inspect the file while the
 * store is still open.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/FilePrefs.h"
#include "platform/Log.h"
#include "platform/MemoryPrefs.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as empty
// text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so the file is flushed and closed before the function returns and a
// store opened next sees the full text. Existing content is replaced.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Directory iteration has no defined order, so the names are sorted to compare with a fixed list.
// Subfolders are listed by name but not entered.
std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The contract every store keeps, run against both implementations.
class PrefsContract : public ::testing::TestWithParam<std::string> {
protected:
    // Any parameter other than "memory" gives the file store, which starts without a file because
    // the folder is new for each test.
    void SetUp() override {
        if (GetParam() == "memory") store = std::make_unique<MemoryPrefs>();
        else store = std::make_unique<FilePrefs>((folder.path() / "prefs.json").string());
    }
    // Declared before the store so that it is destroyed after it: the folder outlives the store
    // that writes there.
    TempFolder folder{"klondike-prefs"};
    std::unique_ptr<Prefs> store;
};

TEST_P(PrefsContract, AbsentKeysGiveTheDefault) {
    EXPECT_EQ(store->GetInt("coins"), 0);
    EXPECT_EQ(store->GetInt("coins", 250), 250);
    EXPECT_EQ(store->GetString("theme"), "");
    EXPECT_EQ(store->GetString("theme", "classic"), "classic");
    // The reads above passed defaults, and a default is only returned, never stored.
    EXPECT_FALSE(store->HasKey("coins"));
}

TEST_P(PrefsContract, ValuesReadBackAndOverwrite) {
    store->SetInt("coins", 120);
    store->SetInt("negative", -7);
    store->SetString("theme", "dark");
    store->SetInt("coins", 130);
    EXPECT_EQ(store->GetInt("coins", 5), 130);
    EXPECT_EQ(store->GetInt("negative"), -7);
    EXPECT_EQ(store->GetString("theme"), "dark");
    EXPECT_TRUE(store->HasKey("coins"));
}

TEST_P(PrefsContract, ReadingTheOtherTypeGivesTheDefault) {
    store->SetInt("coins", 120);
    // Text made of digits is still text: it is not converted to the number 42 on reading.
    store->SetString("theme", "42");
    EXPECT_EQ(store->GetString("coins", "none"), "none");
    EXPECT_EQ(store->GetInt("theme", -1), -1);
    // Setting the other type replaces the value and its type.
    store->SetString("coins", "many");
    EXPECT_EQ(store->GetInt("coins", -1), -1);
    EXPECT_EQ(store->GetString("coins"), "many");
}

TEST_P(PrefsContract, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->SetInt("c", 3);
    store->DeleteKey("a");
    // Deleting an absent key is allowed and changes nothing.
    store->DeleteKey("missing");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 9), 9);
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->ToJson(), nlohmann::json::object());
}

TEST_P(PrefsContract, ToJsonKeepsIntsAsNumbersAndTextsAsStrings) {
    store->SetInt("coins", 120);
    store->SetString("digits", "120");
    // An empty text is a stored value, distinct from an absent key.
    store->SetString("empty", "");
    nlohmann::json expected = {{"coins", 120}, {"digits", "120"}, {"empty", ""}};
    EXPECT_EQ(store->ToJson(), expected);
    // The JSON library treats 120 and 120.0 as equal, so the comparison above would not notice an
    // integer turned into a float.
    EXPECT_TRUE(store->ToJson()["coins"].is_number_integer());
}

// Runs every contract test once per name; SetUp turns the name into a store.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsContract, ::testing::Values("memory", "file"));

TEST(PrefsCurrent, DefaultsToAnInMemoryStoreAndCanBeReplaced) {
    // Null selects the built-in fallback store. It is one lasting object, so its address and
    // values are the same when it is selected again below, and the test key has to be deleted at
    // the end.
    Prefs::SetCurrent(nullptr);
    Prefs& fallback = Prefs::Current();
    fallback.SetInt("prefs-current-test", 3);
    EXPECT_EQ(Prefs::Current().GetInt("prefs-current-test"), 3);

    MemoryPrefs mine;
    Prefs::SetCurrent(&mine);
    EXPECT_EQ(&Prefs::Current(), &mine);
    EXPECT_FALSE(Prefs::Current().HasKey("prefs-current-test"));
    // The current store is held by pointer, so it must be reset before the local store goes out of
    // scope.
    Prefs::SetCurrent(nullptr);
    EXPECT_EQ(&Prefs::Current(), &fallback);
    fallback.DeleteKey("prefs-current-test");
}

class FilePrefsTest : public ::testing::Test {
protected:
    // The log is shared by the whole process; without this, lines from earlier tests would upset
    // the counts and the checks for an empty log.
    void SetUp() override { Log::Clear(); }
    std::string Path() const { return (folder.path() / "prefs.json").string(); }
    TempFolder folder{"klondike-prefs"};
};

TEST_F(FilePrefsTest, ValuesSurviveARestart) {
    {
        // The inner block ends this store's life before the next one opens, so the values can only
        // come from the file.
        FilePrefs prefs(Path());
        prefs.SetInt("coins", 250);
        prefs.SetString("name", "caf\xc3\xa9 \"quoted\"");
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
    }
    FilePrefs again(Path());
    EXPECT_EQ(again.GetInt("coins"), 250);
    EXPECT_EQ(again.GetString("name"), "caf\xc3\xa9 \"quoted\"");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(Path())), again.ToJson());
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(FilePrefsTest, AMissingFileIsAQuietFirstStart) {
    FilePrefs prefs(Path());
    EXPECT_EQ(prefs.ToJson(), nlohmann::json::object());
    EXPECT_TRUE(Log::Captured().empty());
    EXPECT_FALSE(fs::exists(Path()));  // nothing written until something changes
}

TEST_F(FilePrefsTest, DeleteAllIsPersisted) {
    FilePrefs prefs(Path());
    prefs.SetInt("coins", 1);
    prefs.DeleteAll();
    // The first store is still alive here, so the deletion must have reached the file during the
    // call and not in a destructor.
    EXPECT_EQ(FilePrefs(Path()).ToJson(), nlohmann::json::object());
}

// A save must replace the file, never rewrite it in place: an in-place
// rewrite that is cut short leaves neither the old nor the new content.
// A second name for the old file shows which happened.
TEST_F(FilePrefsTest, SavesReplaceTheFileInsteadOfRewritingIt) {
    FilePrefs prefs(Path());
    prefs.SetInt("coins", 1);
    fs::path oldName = folder.path() / "old-link";
    // Both names now refer to the same file content. Replacing the file moves only the main name
    // to new content, so the old name still shows 1; a rewrite in place would show 2 under both.
    fs::create_hard_link(Path(), oldName);
    prefs.SetInt("coins", 2);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(oldName)), nlohmann::json({{"coins", 1}}));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(Path())), nlohmann::json({{"coins", 2}}));
    fs::remove(oldName);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"prefs.json"});  // no temp files left
}

TEST_F(FilePrefsTest, FilesThatAreNoJsonObjectAreSetAsideAndReadAsEmpty) {
    // Covers an empty file, a cut-off object, text after a complete object, and valid JSON whose
    // top level is not an object.
    const std::vector<std::string> corrupt = {
        "", "not json", "{\"coins\": 12", "[1, 2, 3]", "\"just a string\"", "{\"a\": 1}garbage",
    };
    for (const std::string& text : corrupt) {
        SCOPED_TRACE(text);
        Log::Clear();
        std::error_code ignored;
        // Set-aside copies take the next free number, so the copy from the previous round must go
        // for this one to be numbered 1 again.
        fs::remove(folder.path() / "prefs.json.corrupt-1", ignored);
        WriteFile(Path(), text);

        FilePrefs prefs(Path());
        EXPECT_EQ(prefs.ToJson(), nlohmann::json::object());
        EXPECT_TRUE(Log::Contains(FilePrefs::kCorruptLine));
        EXPECT_FALSE(fs::exists(Path()));
        EXPECT_EQ(ReadFile(folder.path() / "prefs.json.corrupt-1"), text);
    }
}

// One value the store could never have written, alone in an otherwise sound
// file: only its key reads as absent; the rest keep their values, the log
// names the key, and loading leaves the file exactly as it was.
TEST_F(FilePrefsTest, ABadStoredValueIsReadAsAbsentForItsKeyAlone) {
    // Booleans, null, nested values, numbers written with a fraction or exponent, and integers
    // outside 32 bits. 2147483648 is one above the largest int and -2147483649 one below the
    // smallest; 4294967296 would turn into 0 if it were merely cut to 32 bits, so the range has to
    // be checked before narrowing.
    const std::vector<std::string> bad = {
        "true", "false", "1.5", "1e5", "-0.0", "2147483648", "-2147483649", "4294967296",
        "18446744073709551615", "null", "{\"a\": 1}", "[1]", "[]", "{}",
    };
    // The text "false" is a sound value, unlike the bare false in the list above: the JSON type
    // decides, not the spelling.
    const nlohmann::json good = {{"coin", 1234}, {"first", 1}, {"timenmove", "false"}, {"bg", 2},
                                 {"CardFace", "2,5,"}};
    for (const std::string& value : bad) {
        SCOPED_TRACE(value);
        Log::Clear();
        const std::string text = "{\"coin\": 1234, \"first\": 1, \"sound\": " + value +
                                 ", \"timenmove\": \"false\", \"bg\": 2, \"CardFace\": \"2,5,\"}";
        WriteFile(Path(), text);

        FilePrefs prefs(Path());
        EXPECT_FALSE(prefs.HasKey("sound"));
        EXPECT_EQ(prefs.GetInt("sound", 7), 7);
        EXPECT_EQ(prefs.ToJson(), good);
        EXPECT_TRUE(Log::Contains(std::string(FilePrefs::kBadValuePrefix) + "sound"));
        // One bad value must not condemn the file, so it is neither reported as corrupt nor set
        // aside.
        EXPECT_FALSE(Log::Contains(FilePrefs::kCorruptLine));
        EXPECT_EQ(ReadFile(Path()), text) << "loading never rewrites the file";
        EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"prefs.json"});

        // The next change writes the values held, the bad one left out.
        prefs.SetInt("coin", 1300);
        nlohmann::json expected = good;
        expected["coin"] = 1300;
        EXPECT_EQ(nlohmann::json::parse(ReadFile(Path())), expected);
    }
}

// A number kept as text ("coin": "12345") is a value the store holds, but not
// the number asked for: it reads as absent, which the log says once, naming
// the key, instead of the balance silently reading as 0.
TEST_F(FilePrefsTest, AValueOfTheOtherKindIsLoggedOnceByKey) {
    const std::string text = "{\"coin\": \"12345\", \"first\": 1, \"timenmove\": 1}";
    WriteFile(Path(), text);
    FilePrefs prefs(Path());
    EXPECT_EQ(prefs.GetInt("coin", -1), -1);
    // The repeated read gives the default again but must not add a second log line, as the count
    // below checks.
    EXPECT_EQ(prefs.GetInt("coin", -1), -1);
    EXPECT_EQ(prefs.GetString("timenmove", "none"), "none");
    EXPECT_EQ(prefs.GetInt("first"), 1);
    EXPECT_EQ(Log::Count(std::string(MemoryPrefs::kWrongKindPrefix) + "coin"), 1);
    EXPECT_EQ(Log::Count(std::string(MemoryPrefs::kWrongKindPrefix) + "timenmove"), 1);
    EXPECT_EQ(ReadFile(Path()), text);
    // Setting the number replaces the text and its kind, so the key reads normally from here on.
    prefs.SetInt("coin", 5);
    EXPECT_EQ(prefs.GetInt("coin"), 5);
}

TEST_F(FilePrefsTest, ValuesAtTheEdgesOfIntAreNotCorrupt) {
    WriteFile(Path(), "{\"max\": 2147483647, \"min\": -2147483648, \"zero\": 0}");
    FilePrefs prefs(Path());
    EXPECT_EQ(prefs.GetInt("max"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal with a
    // minus sign would have a wider type.
    EXPECT_EQ(prefs.GetInt("min"), -2147483647 - 1);
    EXPECT_TRUE(prefs.HasKey("zero"));
    EXPECT_FALSE(Log::Contains(FilePrefs::kCorruptLine));
}

TEST_F(FilePrefsTest, EachCorruptFileKeepsItsOwnAsideCopy) {
    WriteFile(Path(), "first bad");
    { FilePrefs prefs(Path()); }
    // The first bad file was moved away, so this creates a new one, and its copy must take number
    // 2 instead of replacing number 1.
    WriteFile(Path(), "second bad");
    FilePrefs prefs(Path());
    EXPECT_EQ(ReadFile(folder.path() / "prefs.json.corrupt-1"), "first bad");
    EXPECT_EQ(ReadFile(folder.path() / "prefs.json.corrupt-2"), "second bad");
    EXPECT_EQ(Log::Count(FilePrefs::kCorruptLine), 2);

    // The next change starts a fresh file rather than touching the copies.
    prefs.SetInt("coins", 5);
    EXPECT_EQ(FilePrefs(Path()).GetInt("coins"), 5);
    EXPECT_EQ(ReadFile(folder.path() / "prefs.json.corrupt-1"), "first bad");
}

// The file is there but cannot be read this time: its values may be sound,
// so it is never replaced; the run keeps its changes in memory and says so once.
TEST_F(FilePrefsTest, AnUnreadableFileIsNeverOverwritten) {
    fs::create_directory(Path());  // opening works, reading fails
    // Gives the folder content, so the test can show that neither the folder nor what it holds was
    // touched.
    WriteFile(fs::path(Path()) / "inside", "kept");
    FilePrefs prefs(Path());
    EXPECT_FALSE(prefs.Saving());
    prefs.SetInt("coins", 3);
    prefs.SetString("theme", "dark");
    prefs.DeleteAll();
    prefs.SetInt("coins", 4);
    EXPECT_EQ(prefs.GetInt("coins"), 4);
    // Four changes follow the failed load, yet there is one line and no save failure: with saving
    // off, no save is reported as failed.
    EXPECT_EQ(Log::Count(FilePrefs::kUnreadableLine), 1);
    EXPECT_FALSE(Log::Contains(FilePrefs::kSaveFailedLine));
    EXPECT_TRUE(fs::is_directory(Path()));
    EXPECT_EQ(ReadFile(fs::path(Path()) / "inside"), "kept");
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"prefs.json"});
}

// A kill during a save leaves the temp file; the next start removes what
// matches the temp pattern of this file, and nothing else.
TEST_F(FilePrefsTest, TempFilesOfAnInterruptedSaveAreRemovedAtLoad) {
    // The sound file says 8 and the leftovers say 9, so reading 8 shows that no value was taken
    // from a temp file.
    WriteFile(Path(), "{\"coins\": 8}");
    for (const char* name : {"prefs.json.tmp-a1B2c3", "prefs.json.tmp-ZZZZZZ"})
        WriteFile(folder.path() / name, "{\"coins\": 9");
    // Near misses of the pattern: another base name, three and seven characters instead of six,
    // six with a dot among them, and a set-aside copy.
    const std::vector<std::string> others = {"other.json.tmp-a1B2c3", "prefs.json.tmp-abc", "prefs.json.tmp-abcdefg",
                                             "prefs.json.tmp-ab.cde", "prefs.json.corrupt-1"};
    for (const std::string& name : others) WriteFile(folder.path() / name, "not ours");
    // "folder" has six letters, so this name does fit the pattern; it stays because it is a
    // directory.
    fs::create_directory(folder.path() / "prefs.json.tmp-folder");

    FilePrefs prefs(Path());
    EXPECT_EQ(prefs.GetInt("coins"), 8);
    std::vector<std::string> expected = others;
    expected.push_back("prefs.json");
    expected.push_back("prefs.json.tmp-folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(folder.path()), expected);
}

// The base name must match from the first character, and exactly six letters or digits must follow
// the dash. Ab09z is one short, and Ab09z- has the length but ends in a dash.
TEST(AtomicFileNames, TempNamesAreTheBaseTmpAndSixLettersOrDigits) {
    EXPECT_TRUE(AtomicFile::IsTempName("prefs.json.tmp-Ab09zZ", "prefs.json"));
    EXPECT_FALSE(AtomicFile::IsTempName("prefs.json.tmp-Ab09z", "prefs.json"));
    EXPECT_FALSE(AtomicFile::IsTempName("prefs.json.tmp-Ab09z-", "prefs.json"));
    EXPECT_FALSE(AtomicFile::IsTempName("xprefs.json.tmp-Ab09zZ", "prefs.json"));
    EXPECT_FALSE(AtomicFile::IsTempName("prefs.json", "prefs.json"));
}

TEST_F(FilePrefsTest, AFailedSaveIsLoggedAndKeepsTheValueInMemory) {
    fs::path gone = folder.path() / "gone";
    fs::create_directory(gone);
    FilePrefs prefs((gone / "prefs.json").string());
    prefs.SetInt("coins", 1);
    // Removed only after a first successful save, so the store was opened normally and it is the
    // later saves that fail.
    fs::remove_all(gone);

    prefs.SetInt("coins", 2);
    prefs.SetString("theme", "dark");
    // Each failed save logs its own line, so two changes give two. A failure does not turn saving
    // off, which the recovery below depends on.
    EXPECT_EQ(Log::Count(FilePrefs::kSaveFailedLine), 2);
    EXPECT_EQ(prefs.GetInt("coins"), 2);
    EXPECT_EQ(prefs.GetString("theme"), "dark");

    // Once the folder is back, the next change saves everything held.
    fs::create_directory(gone);
    // A save writes the full set of values, so this one change also brings coins and theme, whose
    // own saves failed, into the file.
    prefs.SetInt("level", 4);
    FilePrefs again((gone / "prefs.json").string());
    EXPECT_EQ(again.ToJson(), nlohmann::json({{"coins", 2}, {"theme", "dark"}, {"level", 4}}));
}

TEST_F(FilePrefsTest, TextThatIsNotUtf8StillSaves) {
    FilePrefs prefs(Path());
    // The byte ff cannot occur in UTF-8. The literal is split because b is a hex digit and would
    // otherwise be read as part of the escape. Only the key's presence is checked afterwards, not
    // the text that comes back.
    prefs.SetString("bad", std::string("a\xff" "b"));
    prefs.SetInt("coins", 9);
    EXPECT_FALSE(Log::Contains(FilePrefs::kSaveFailedLine));
    FilePrefs again(Path());
    EXPECT_EQ(again.GetInt("coins"), 9);
    EXPECT_TRUE(again.HasKey("bad"));
}

// A parse has two separate results: whether the text is an object at all, and which members of an
// accepted object were left out as unreadable.
TEST(FilePrefsParse, AcceptsObjectsAndNamesTheMembersItCannotRead) {
    struct Case {
        const char* text;
        bool accepted;
        std::vector<std::string> unreadable;
    };
    // The integer -0 is accepted, while 1e2 is refused although its value is the whole number 100,
    // because the notation makes it a float. Invalid text inside a single member rejects the whole
    // document, not just that member.
    const Case cases[] = {
        {"{}", true, {}},
        {"  {\"a\": 1, \"b\": \"x\"}\n", true, {}},
        {"{\"a\": -0}", true, {}},
        {"{\"a\": 1e2, \"b\": 2}", true, {"a"}},  // a float in JSON terms, even if whole
        {"{\"a\": true, \"b\": null, \"c\": 3}", true, {"a", "b"}},
        {"{\"a\": 1}garbage", false, {}},
        {"{\"a\": \"\\ud800\"}", false, {}},  // lone surrogate
        {"null", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> unreadable;
        EXPECT_EQ(FilePrefs::Parse(c.text, &unreadable).has_value(), c.accepted);
        // Checked for rejected text as well, where the list must stay empty.
        EXPECT_EQ(unreadable, c.unreadable);
    }
}

}  // namespace
}  // namespace engine
