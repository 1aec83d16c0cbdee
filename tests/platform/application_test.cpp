#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Application.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
    Application app;
};

TEST_F(ApplicationTest, OnlyWebAndStoreLinksAreOpened) {
    app.SetRecordOnly(true);
    const std::pair<std::string, bool> cases[] = {
        {"http://example.invalid/", true},
        {"https://example.invalid/more-games", true},
        {"HTTPS://EXAMPLE.INVALID/", true},
        {"market://details?id=com.klondike.solitaire", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.invalid/", false},
        {"mailto:someone@example.invalid", false},
        {"", false},
        {"no scheme at all", false},
        {" https://example.invalid/", false},
        {"https://example.invalid/\n--help", false},
    };
    std::vector<std::string> expected;
    for (const auto& [url, accepted] : cases) {
        SCOPED_TRACE(url);
        Log::Clear();
        EXPECT_EQ(app.OpenURL(url), accepted);
        EXPECT_EQ(Log::Contains(Application::kRefusedUrlLine), !accepted);
        if (accepted) expected.push_back(url);
    }
    EXPECT_EQ(app.OpenedUrls(), expected);
}

// The opener is a script that writes down the arguments it got and what its
// standard input is; a shell in between would have mangled the link.
TEST_F(ApplicationTest, TheOpenerGetsTheLinkAsOneUntouchedArgument) {
    TempFolder temp{"klondike-app"};
    fs::path script = temp.path() / "opener";
    std::ofstream(script) << "#!/bin/sh\n"
                             "dir=$(dirname \"$0\")\n"
                             "{ printf '%s\\n' \"$#\"; printf '%s\\n' \"$1\"; readlink /proc/$$/fd/0; } > \"$dir/out.tmp\"\n"
                             "mv \"$dir/out.tmp\" \"$dir/out\"\n";
    fs::permissions(script, fs::perms::owner_all);
    app.SetOpener(script.string());

    const std::string url = "https://example.invalid/a b?x=1;touch pwned&y=$(id)'\"`id` *";
    ASSERT_TRUE(app.OpenURL(url));
    EXPECT_EQ(app.OpenedUrls(), std::vector<std::string>{url});

    // Waiting for the child to write its file (a guard against hanging, not a measure).
    auto limit = std::chrono::steady_clock::now() + 20s;
    while (!fs::exists(temp.path() / "out") && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(5ms);
    std::ifstream in(temp.path() / "out");
    std::string count, argument, input;
    std::getline(in, count);
    std::getline(in, argument);
    std::getline(in, input);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_EQ(input, "/dev/null");
    app.ReapChildren();
}

TEST_F(ApplicationTest, AMissingOpenerIsLoggedAndTheLinkNotRecorded) {
    app.SetOpener("/nonexistent/klondike-opener");
    EXPECT_FALSE(app.OpenURL("https://example.invalid/"));
    EXPECT_TRUE(Log::Contains(Application::kOpenFailedLine));
    EXPECT_TRUE(app.OpenedUrls().empty());
}

TEST_F(ApplicationTest, PauseListenersHearChangesOnly) {
    std::vector<std::string> heard;
    app.AddPauseListener([&](bool paused) { heard.push_back(paused ? "a:paused" : "a:resumed"); });
    int b = app.AddPauseListener([&](bool paused) { heard.push_back(paused ? "b:paused" : "b:resumed"); });
    app.NotifyPause(false);  // already running
    app.NotifyPause(true);
    app.NotifyPause(true);  // focus lost while minimised: still one pause
    EXPECT_TRUE(app.IsPaused());
    app.RemovePauseListener(b);
    app.NotifyPause(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:paused", "b:paused", "a:resumed"}));
}

TEST_F(ApplicationTest, AListenerMayRemoveOrAddListenersWhileBeingNotified) {
    std::vector<std::string> heard;
    int second = 0;
    app.AddPauseListener([&](bool) {
        heard.push_back("first");
        app.RemovePauseListener(second);
        app.AddPauseListener([&](bool) { heard.push_back("added"); });
    });
    second = app.AddPauseListener([&](bool) { heard.push_back("second"); });
    app.NotifyPause(true);
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    heard.clear();
    app.NotifyPause(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

TEST_F(ApplicationTest, SceneRequestsAreTakenOnce) {
    EXPECT_EQ(app.TakeRequestedScene(), std::nullopt);
    app.LoadSceneAsync(0);
    app.LoadSceneAsync(1);
    EXPECT_EQ(app.TakeRequestedScene(), 1);
    EXPECT_EQ(app.TakeRequestedScene(), std::nullopt);
    app.LoadSceneAsync(-1);
    EXPECT_TRUE(Log::Contains(Application::kBadSceneLine));
    EXPECT_EQ(app.TakeRequestedScene(), std::nullopt);
}

TEST_F(ApplicationTest, QuitAndIdentity) {
    EXPECT_FALSE(app.QuitRequested());
    app.RequestQuit();
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(app.BundleIdentifier(), "com.klondike.solitaire");
    app.SetBundleIdentifier("com.example.other");
    EXPECT_EQ(app.BundleIdentifier(), "com.example.other");
}

TEST(ApplicationCurrent, CanBeReplacedAndRestored) {
    Application& fallback = Application::Current();
    Application mine;
    Application::SetCurrent(&mine);
    EXPECT_EQ(&Application::Current(), &mine);
    Application::SetCurrent(nullptr);
    EXPECT_EQ(&Application::Current(), &fallback);
}

}  // namespace
}  // namespace engine
