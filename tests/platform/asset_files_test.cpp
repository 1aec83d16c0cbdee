#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AssetFiles.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// An asset folder with "BG/a.txt" present and "BG/b.txt", "BG/sub/c.txt"
// and "faces/d.png" held back; downloads end when the test says.
class AssetFilesTest : public ::testing::Test, public engine::AssetFiles {
protected:
    void SetUp() override {
        previous_ = engine::Resources::AssetFolder();
        engine::Resources::SetAssetFolder(folder_.path().string());
        fs::create_directories(folder_.path() / "BG");
        std::ofstream(folder_.path() / "BG" / "a.txt") << "a";
        std::ofstream(folder_.path() / kHeldBackList) << "BG/b.txt\r\nBG/sub/c.txt\n\nfaces/d.png\n";
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        engine::Resources::SetAssetFolder(previous_);
        engine::Log::SetEcho(true);
    }
    void Download(const std::string& relative) override { downloads.push_back(relative); }
    void Arrive(const std::string& relative) {
        fs::create_directories((folder_.path() / relative).parent_path());
        std::ofstream(folder_.path() / relative) << "x";
        Ended(relative, true);
    }

    std::vector<std::string> downloads;
    TempFolder folder_;
    std::string previous_;
};

TEST_F(AssetFilesTest, HeldBackFilesAreKnownAndListedBesideThePresentOnes) {
    EXPECT_TRUE(Present("BG/a.txt"));
    EXPECT_FALSE(Present("BG/b.txt"));
    EXPECT_TRUE(Known("BG/b.txt"));
    EXPECT_TRUE(Known("faces/d.png"));
    EXPECT_FALSE(Known("BG/e.txt"));
    EXPECT_EQ(List("BG"), (std::vector<std::string>{"a.txt", "b.txt"})) << "a held-back file below a subfolder is not the folder's";
    EXPECT_EQ(List("faces"), std::vector<std::string>{"d.png"}) << "a folder the start has none of";
}

TEST_F(AssetFilesTest, FetchesWaitForOneDownloadAndAnswerOnlyInPoll) {
    std::vector<std::string> answers;
    auto note = [&](std::string what) { return [&answers, what](bool ok) { answers.push_back(what + (ok ? " ok" : " failed")); }; };
    Fetch("BG/a.txt", note("present"));
    Fetch("BG/b.txt", note("first"));
    Fetch("BG/b.txt", note("second"));
    EXPECT_TRUE(answers.empty()) << "never called back inside Fetch";
    EXPECT_EQ(downloads, std::vector<std::string>{"BG/b.txt"}) << "one download for both, none for the present file";
    EXPECT_TRUE(Fetching("BG/b.txt"));
    Poll();
    EXPECT_EQ(answers, std::vector<std::string>{"present ok"});

    Progressed("BG/b.txt", 250, 1000);
    Fetch("faces/d.png", nullptr);
    auto progress = this->progress();
    EXPECT_EQ(progress.running, 2);
    EXPECT_DOUBLE_EQ(progress.share, 0.25) << "a file of unknown size counts nothing yet";

    Ended("BG/b.txt", false);
    Poll();
    EXPECT_EQ(answers, (std::vector<std::string>{"present ok", "first failed", "second failed"}));
    EXPECT_EQ(engine::Log::Count(kFetchFailedLine), 1);
    EXPECT_FALSE(Fetching("BG/b.txt"));

    Fetch("BG/b.txt", note("retry"));
    EXPECT_EQ(downloads.size(), 3u) << "a failed file is fetched again when asked";
    Arrive("BG/b.txt");
    Arrive("faces/d.png");
    Poll();
    EXPECT_EQ(answers.back(), "retry ok");
    EXPECT_TRUE(Present("BG/b.txt"));
    EXPECT_TRUE(Idle());
}

// The desktop's service: every file is installed, so a missing one fails
// (at the next Poll) rather than waiting for ever.
TEST(DesktopAssetFilesTest, AMissingFileFailsAndAPresentOneIsThere) {
    TempFolder folder;
    std::string previous = engine::Resources::AssetFolder();
    engine::Resources::SetAssetFolder(folder.path().string());
    std::ofstream(folder.path() / "here.png") << "x";
    engine::AssetFiles files;
    std::vector<bool> answers;
    files.Fetch("here.png", [&](bool ok) { answers.push_back(ok); });
    files.Fetch("gone.png", [&](bool ok) { answers.push_back(ok); });
    engine::Log::SetEcho(false);
    files.Poll();
    engine::Log::SetEcho(true);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    engine::Resources::SetAssetFolder(previous);
}

}  // namespace
