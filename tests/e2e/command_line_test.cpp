#include "e2e/Driver.h"
#include "e2e/decks.h"

namespace e2e {
namespace {

size_t LineCount(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

TEST(CommandLineE2E, HelpAndVersionExitZero) {
    Klondike game;
    RunResult help = game.Exec({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--seed", "--deck", "--data-dir", "--size", "--offline", "--script",
                               "--assets", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    RunResult version = game.Exec({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("klondike ", 0), 0u) << version.out;
}

// Every wrong command line is one line on stderr and status 2, before any game starts.
TEST(CommandLineE2E, BadOptionsAndDecksAreOneLineErrors) {
    std::string deck = decks::Play();
    auto codes = DeckCodes(deck);
    std::string short51 = deck.substr(0, deck.rfind(' '));
    std::string twice = deck.substr(0, deck.rfind(' ')) + " " + codes[0];
    std::string badCode = deck.substr(0, deck.rfind(' ')) + " 1X";
    std::string commas;
    for (auto& c : codes) commas += (commas.empty() ? "" : ",") + c;
    struct Case {
        std::vector<std::string> args;
        int exit;
    };
    std::vector<Case> cases = {
        {{"--frobnicate"}, 2},
        {{"--frob\nnicate"}, 2},  // a line break in what is quoted back
        {{"--headless"}, 2},  // no script
        {{"--headless", "--script", "-", "--seed"}, 2},
        {{"--headless", "--script", "-", "--seed", "x1"}, 2},
        {{"--headless", "--script", "-", "--size", "540"}, 2},
        {{"--headless", "--script", "-", "--size", "0x960"}, 2},
        {{"--headless", "--script", "-", "--deck", short51}, 2},
        {{"--headless", "--script", "-", "--deck", twice}, 2},
        {{"--headless", "--script", "-", "--deck", badCode}, 2},
        // Commas are separators as good as spaces; stdin is empty here, so the script ends at once.
        {{"--headless", "--script", "-", "--data-dir", "DATA", "--deck", commas}, 0},
    };
    Klondike game;
    for (auto& c : cases) {
        for (auto& a : c.args)
            if (a == "DATA") a = game.dataDir();
        RunResult r = game.Exec(c.args);
        std::string shown = c.args[0] + (c.args.size() > 3 ? " " + c.args[3] : "");
        EXPECT_EQ(r.exitCode, c.exit) << shown << ": " << r.err;
        if (c.exit == 2) {
            EXPECT_EQ(LineCount(r.err), 1u) << shown << ": " << r.err;
            EXPECT_TRUE(r.out.empty()) << shown;
        }
    }
}

// Any error in a script stops it there, with the line named on stderr and status 2.
TEST(CommandLineE2E, ScriptErrorsStopWithStatusTwo) {
    const std::vector<std::string> bad = {"jump 3",         "frames",         "frames -1",    "frames x",
                                          "tap ZZ",         "tap @12",        "drag AS",      "press NoSuchBtn",
                                          "press CollectBtn", "rect Nothing", "resize 0 100", "dump now",
                                          "shot /nonexistent-dir/x.png"};
    Klondike game;
    for (auto& line : bad) {
        RunResult r = game.Run("settle\n" + line + "\ndump\n", {"--deck", decks::Play()});
        EXPECT_EQ(r.exitCode, 2) << line;
        EXPECT_NE(r.err.find("script line 2"), std::string::npos) << line << ": " << r.err;
        EXPECT_TRUE(r.Dumps().empty()) << line << ": the script went on";
    }
    // A covered card is no target: the stock's next card lies under all the others.
    RunResult covered = game.Run("settle\ntap 6d\n", {"--deck", decks::Play()});
    EXPECT_EQ(covered.exitCode, 2);
    // Comments, blank lines and quit.
    RunResult ok = game.Run("# a comment\n\nsettle   # trailing\ndump\nquit\ndump\n", {"--deck", decks::Play()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(ok.Dumps().size(), 1u);
}

TEST(CommandLineE2E, TheSameSeedRepeatsARunAndAnotherDoesNot) {
    Klondike game;
    std::string script = "settle\n" + ShutSettings() + PressBottom("NewGameBtn") + "settle\ndump\n";
    auto table = [&](const char* seed) {
        RunResult r = game.Run(script, {"--seed", seed});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.Dumps().empty() ? json() : Table(r.Dumps().back());
    };
    json first = table("5");
    EXPECT_EQ(table("5"), first);
    EXPECT_NE(table("6"), first);
}

}  // namespace
}  // namespace e2e
