#include <signal.h>

#include <random>

#include "e2e/Driver.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The four switches the loop flips in turn, each a change of one stored key.
const std::vector<std::string> kToggles = {"SoundToggle", "TimeMoveToggle", "TapToMoveToggle", "WinningDealToggle"};
const std::vector<std::string> kToggledKeys = {"sound", "timenmove", "isclickon", "isWinningDeal"};

json Flipped(json state, const std::string& key) {
    if (key == "sound") state[key] = state[key] == 1 ? 0 : 1;
    else state[key] = state[key] == "true" ? "false" : "true";
    return state;
}

// Every state the file may hold after a kill: the one the run started from
// with the first k flips of the loop applied, for any k (the loop repeats
// after eight).
std::vector<json> ReachableStates(const json& start) {
    std::vector<json> states{start};
    for (size_t k = 0; k < 2 * kToggledKeys.size(); ++k)
        states.push_back(Flipped(states.back(), kToggledKeys[k % kToggledKeys.size()]));
    return states;
}

std::vector<std::string> TempFiles(const std::string& folder) {
    std::vector<std::string> temps;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("prefs.json.tmp-", 0) == 0) temps.push_back(entry.path().string());
    return temps;
}

// Waits (up to 20 s) until the run has printed count lines.
bool WaitForLines(const Klondike::Process& p, size_t count) {
    for (int waited = 0; waited < 20000; ++waited) {
        std::string out = ReadFile(p.outFile);
        if (size_t(std::count(out.begin(), out.end(), '\n')) >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int KillCount() {
    const char* given = std::getenv("KLONDIKE_CRASH_KILLS");
    int count = given ? std::atoi(given) : 0;
    return count > 0 ? count : 200;
}

// The real game changes its preferences in a loop (a save every change,
// each write-temp, fsync, rename, fsync) and is killed with SIGKILL at a
// random moment, again and again. After every kill the file is whole: it
// parses, every key is there, and it holds the state before or after one of
// the changes, never a mix. A temp file a kill left behind is gone once the
// next start has read the preferences.
TEST(CrashSafetyE2E, KilledAtRandomMomentsThePreferencesFileIsAlwaysWhole) {
    Klondike game;
    json state = {{"coin", 4321},       {"first", 1},      {"sound", 0},        {"timenmove", "true"},
                  {"isclickon", "true"}, {"isWinningDeal", "false"}, {"card_Face", 2}, {"card_Back", 1},
                  {"bg", 3},            {"CardFace", "2,"}, {"CardBack", "1,"},  {"Background", "3,"}};
    game.WritePrefs(state);
    // "prefs" first: its line shows that the start has read the file; the
    // second shows that the switches are in reach and the changes begin.
    std::string loop = "prefs\nsettle\npress OptionsBtn\nframes 15\nprefs\n";
    for (int i = 0; i < 1000; ++i) loop += "press " + kToggles[size_t(i) % kToggles.size()] + "\n";
    std::string scriptFile = game.temp() / "loop.txt";
    std::ofstream(scriptFile) << loop;
    const std::vector<std::string> args{"--headless", "--script", scriptFile,  "--data-dir", game.dataDir(),
                                        "--assets",   KLONDIKE_ASSETS, "--seed", "1"};

    std::mt19937 random(12);
    std::uniform_int_distribution<int> delayMicros(0, 100000);
    std::vector<std::string> leftovers;
    int changed = 0, tornSaves = 0;
    const int kills = KillCount();
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Klondike::Process p = game.Spawn(args);
        // Until the first line is out: the start has loaded the preferences.
        ASSERT_TRUE(WaitForLines(p, 1)) << ReadFile(p.errFile);
        for (const std::string& old : leftovers) EXPECT_FALSE(fs::exists(old)) << old << " survived the start";
        ASSERT_TRUE(WaitForLines(p, 2)) << ReadFile(p.errFile);

        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(p.pid, SIGKILL);
        auto status = Klondike::WaitFor(p.pid, 30);
        ASSERT_TRUE(status.has_value());

        json now = json::parse(ReadFile(game.prefsFile()), nullptr, false);
        ASSERT_TRUE(now.is_object()) << ReadFile(game.prefsFile());
        for (auto& [key, value] : state.items()) ASSERT_TRUE(now.contains(key)) << key;
        EXPECT_EQ(now.size(), state.size());
        auto reachable = ReachableStates(state);
        ASSERT_NE(std::find(reachable.begin(), reachable.end(), now), reachable.end())
            << "started from " << state.dump() << ", found " << now.dump();
        changed += now != state;
        leftovers = TempFiles(game.dataDir());
        tornSaves += !leftovers.empty();
        state = now;
    }
    // The kills did land while the game was saving, and between saves.
    if (kills >= 50) {
        EXPECT_GT(changed, kills / 4) << "the kills came before the changes";
        EXPECT_GT(tornSaves, 0) << "no kill interrupted a save";
    }
    RunResult last = game.Run("prefs\n");
    ASSERT_EQ(last.exitCode, 0) << last.err;
    EXPECT_EQ(last.lines.at(0), state);
    EXPECT_TRUE(TempFiles(game.dataDir()).empty());
}

}  // namespace
}  // namespace e2e
