#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

// Runs the real klondike binary headless, as a user of the program would:
// a script in a file, a data folder of the test's own, the JSON lines it
// prints parsed back.
namespace e2e {

using nlohmann::json;

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What one run of the program left.
struct RunResult {
    int exitCode = -1;
    std::string out, err;
    std::vector<json> lines;  // every stdout line that is JSON, in order

    // The dumps only (objects with a "tableau" member).
    std::vector<json> Dumps() const {
        std::vector<json> out;
        for (auto& j : lines)
            if (j.is_object() && j.contains("tableau")) out.push_back(j);
        return out;
    }
    // Every log line of every dump, in order.
    std::vector<std::string> Log() const {
        std::vector<std::string> all;
        for (auto& d : Dumps())
            for (auto& line : d["log"]) all.push_back(line.get<std::string>());
        return all;
    }
    int LogCount(const std::string& text) const {
        int n = 0;
        for (auto& line : Log()) n += line == text;
        return n;
    }
};

// The program with one data folder: several runs may share it (restarts of the game).
class Klondike {
public:
    // Runs the script with the given extra options (and --headless, --script,
    // --data-dir, --assets, --seed 1 unless given).
    RunResult Run(const std::string& script, std::vector<std::string> options = {}) {
        std::string scriptFile = temp_ / ("script" + std::to_string(++runs_) + ".txt");
        std::ofstream(scriptFile) << script;
        std::vector<std::string> args{KLONDIKE_BINARY, "--headless", "--script", scriptFile, "--data-dir",
                                      dataDir(), "--assets", KLONDIKE_ASSETS};
        bool seeded = false;
        for (auto& o : options) seeded |= o == "--seed";
        if (!seeded) args.insert(args.end(), {"--seed", "1"});
        args.insert(args.end(), options.begin(), options.end());
        return Exec(args);
    }

    // Runs the program with exactly these arguments (after the program name).
    RunResult Exec(std::vector<std::string> args) { return Finish(Spawn(std::move(args))); }

    // A started run of the program, its output going to files of its own.
    struct Process {
        pid_t pid = -1;
        std::string outFile, errFile;
    };
    // Starts the program with these arguments and returns at once.
    Process Spawn(std::vector<std::string> args) {
        if (args.empty() || args[0] != KLONDIKE_BINARY) args.insert(args.begin(), KLONDIKE_BINARY);
        Process p;
        std::string n = std::to_string(++spawned_);
        p.outFile = temp_ / ("out" + n + ".txt");
        p.errFile = temp_ / ("err" + n + ".txt");
        p.pid = fork();
        if (p.pid == 0) {
            int out = open(p.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = open(p.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int in = open("/dev/null", O_RDONLY);
            dup2(out, 1);
            dup2(err, 2);
            dup2(in, 0);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return p;
    }
    // Waits for a started run, at most RunLimitSeconds(): a game that hangs
    // is killed and fails its test instead of holding up the whole suite.
    RunResult Finish(const Process& p) {
        RunResult r;
        std::optional<int> status = WaitFor(p.pid, RunLimitSeconds());
        if (!status) {
            ::kill(p.pid, SIGKILL);
            int ignored = 0;
            waitpid(p.pid, &ignored, 0);
            ADD_FAILURE() << "the game did not finish within " << RunLimitSeconds() << " s and was killed";
        } else {
            r.exitCode = WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
        }
        r.out = ReadFile(p.outFile);
        r.err = ReadFile(p.errFile);
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || (line[0] != '{' && line[0] != '[')) continue;
            json j = json::parse(line, nullptr, false);
            if (!j.is_discarded()) r.lines.push_back(j);
        }
        return r;
    }
    // The wait status of pid once it ends, or nullopt when it is still running after seconds.
    static std::optional<int> WaitFor(pid_t pid, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        auto pause = std::chrono::microseconds(200);
        for (;;) {
            int status = 0;
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) return status;
            if (done < 0 && errno != EINTR) return 0;
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(10000));
        }
    }
    // KLONDIKE_E2E_RUN_LIMIT seconds, else 120: far beyond any sound run, even sanitized.
    static double RunLimitSeconds() {
        const char* given = std::getenv("KLONDIKE_E2E_RUN_LIMIT");
        double limit = given ? std::atof(given) : 0.0;
        return limit > 0 ? limit : 120.0;
    }

    std::string dataDir() const { return temp_ / "data"; }
    std::string prefsFile() const { return dataDir() + "/prefs.json"; }
    void WritePrefs(const json& values) {
        std::filesystem::create_directories(dataDir());
        std::ofstream(prefsFile()) << values.dump();
    }
    const TempFolder& temp() const { return temp_; }

private:
    TempFolder temp_{"klondike-e2e"};
    int runs_ = 0;
    int spawned_ = 0;
};

// ---- decks

constexpr const char* kRanks = "A23456789TJQK";
constexpr const char* kSuits = "CDHS";

inline int Rank(const std::string& code) { return int(std::string(kRanks).find(char(std::toupper(code[0])))) + 1; }
inline bool IsRed(const std::string& code) {
    char s = char(std::toupper(code[1]));
    return s == 'D' || s == 'H';
}
inline std::string Up(std::string code) {
    for (char& c : code) c = char(std::toupper(c));
    return code;
}
inline std::string Down(std::string code) {
    for (char& c : code) c = char(std::tolower(c));
    return code;
}

// A deck in dealt order from the seven columns (bottom card first; the last
// is the face-up one) and the stock in the order it is drawn (the first
// drawn is dealt position 51). Cards not named go to the bottom of the
// stock (drawn last), in suit-then-rank order.
inline std::string MakeDeck(const std::array<std::vector<std::string>, 7>& columns,
                            const std::vector<std::string>& drawOrder = {}) {
    std::vector<std::string> dealt;
    std::set<std::string> used;
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(columns[c].size(), size_t(c + 1)) << "column " << c;
        for (auto& code : columns[c]) dealt.push_back(code), used.insert(code);
    }
    std::vector<std::string> draws = drawOrder;
    for (auto& code : drawOrder) used.insert(code);
    for (const char* s = kSuits; *s; ++s)
        for (const char* r = kRanks; *r; ++r) {
            std::string code{*r, *s};
            if (!used.count(code)) draws.push_back(code);
        }
    EXPECT_EQ(dealt.size() + draws.size(), 52u) << "a card is named twice";
    // Position 51 is drawn first: the stock goes in reversed.
    for (auto it = draws.rbegin(); it != draws.rend(); ++it) dealt.push_back(*it);
    std::string deck;
    for (auto& code : dealt) deck += (deck.empty() ? "" : " ") + code;
    return deck;
}

inline std::vector<std::string> DeckCodes(const std::string& deck) {
    std::vector<std::string> codes;
    std::istringstream in(deck);
    for (std::string c; in >> c;) codes.push_back(c);
    return codes;
}

// ---- reading dumps

inline std::vector<std::string> Codes(const json& pile) { return pile.get<std::vector<std::string>>(); }
inline std::vector<std::string> Column(const json& dump, int c) { return Codes(dump["tableau"][c]); }
inline std::vector<std::string> FoundationOf(const json& dump, int f) { return Codes(dump["foundations"][f]); }
inline bool Visible(const json& dump, const std::string& name) {
    for (auto& v : dump["visible"])
        if (v == name) return true;
    return false;
}
inline bool Has(const json& list, const std::string& text) {
    for (auto& v : list)
        if (v == text) return true;
    return false;
}
// What an undo restores and a refused action leaves alone: the piles and the numbers.
inline json State(const json& d);

// The piles only, to compare two tables.
inline json Table(const json& dump) {
    return {{"tableau", dump["tableau"]}, {"foundations", dump["foundations"]}, {"stock", dump["stock"]},
            {"waste", dump["waste"]}};
}

}  // namespace e2e

namespace e2e {

// A table (as Table() gives it) with some piles replaced, named as in the
// scene: Tableau1..7, Foundation1..4, Stock, Waste.
inline json WithPiles(json table, const std::map<std::string, std::vector<std::string>>& piles) {
    for (auto& [name, codes] : piles) {
        if (name.rfind("Tableau", 0) == 0)
            table["tableau"][std::stoi(name.substr(7)) - 1] = codes;
        else if (name.rfind("Foundation", 0) == 0)
            table["foundations"][std::stoi(name.substr(10)) - 1] = codes;
        else if (name == "Stock")
            table["stock"] = codes;
        else if (name == "Waste")
            table["waste"] = codes;
        else
            ADD_FAILURE() << "no pile " << name;
    }
    return table;
}

// One step of a scripted game: a command, then the piles it changes and the
// numbers it leaves.
struct Step {
    std::string command;
    std::map<std::string, std::vector<std::string>> piles;
    int score, moves, undoDepth;
    int vegasScore = 0;  // checked when not 0
};

// Runs the steps (each followed by settle and dump) after the deal, checking
// each against the table before it; returns the run.
inline RunResult RunSteps(Klondike& game, const std::string& deck, const std::vector<Step>& steps,
                          std::vector<std::string> options = {}, const std::string& prelude = "") {
    std::string script = prelude + "settle\ndump\n";
    for (auto& s : steps) script += s.command + "\nsettle\ndump\n";
    options.insert(options.end(), {"--deck", deck});
    RunResult r = game.Run(script, options);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Dumps();
    EXPECT_EQ(dumps.size(), steps.size() + 1);
    for (size_t i = 0; i < steps.size() && i + 1 < dumps.size(); ++i) {
        const Step& s = steps[i];
        const json& before = dumps[i];
        const json& after = dumps[i + 1];
        EXPECT_EQ(Table(after), WithPiles(Table(before), s.piles)) << "after '" << s.command << "'";
        EXPECT_EQ(after["score"], s.score) << "after '" << s.command << "'";
        EXPECT_EQ(after["moves"], s.moves) << "after '" << s.command << "'";
        EXPECT_EQ(after["undoDepth"], s.undoDepth) << "after '" << s.command << "'";
        if (s.vegasScore) {
            EXPECT_EQ(after["vegasScore"], s.vegasScore) << "after '" << s.command << "'";
        }
    }
    return r;
}

}  // namespace e2e

namespace e2e {

// The stock of a freshly dealt deck after n single draws, as the dump writes it.
inline std::vector<std::string> StockAfterDraws(const std::string& deck, int n) {
    auto codes = DeckCodes(deck);
    std::vector<std::string> stock;
    for (int p = 51 - n; p >= 28; --p) stock.push_back(Down(codes[p]));
    return stock;
}

}  // namespace e2e

namespace e2e {

// ---- script pieces for the controls a player reaches through panels

// The bottom settings panel starts open and would shut itself 5 s later, at
// a time that depends on how long the script took: scripts shut it first
// (the tap stops the auto-hide) and open it around each press of its buttons.
inline std::string ShutSettings() { return "press SettingsArrow\nframes 12\n"; }
inline std::string PressBottom(const std::string& button) {
    return "press SettingsArrow\nframes 12\npress " + button + "\nframes 1\npress SettingsArrow\nframes 12\n";
}
// Opens the options panel, taps each switch, closes it again (the bottom panel shut before and after).
inline std::string PressOptions(const std::vector<std::string>& toggles) {
    std::string s = "press SettingsArrow\nframes 12\npress OptionsBtn\nframes 15\n";
    for (auto& t : toggles) s += "press " + t + "\nframes 1\n";
    return s + "press CloseOptionsBtn\nframes 15\npress SettingsArrow\nframes 12\n";
}

}  // namespace e2e

namespace e2e {
inline json State(const json& d) {
    json s = Table(d);
    for (const char* k : {"score", "vegasScore", "moves", "stockLimit", "undoDepth"}) s[k] = d[k];
    return s;
}
}  // namespace e2e

#include "platform/Images.h"

namespace e2e {

// A PNG the program wrote, read back for what a player would see.
class Picture {
public:
    explicit Picture(const std::string& path) {
        std::string bytes = ReadFile(path);
        auto image = engine::Images::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        if (image) image_ = std::move(*image);
    }
    bool ok() const { return image_.width > 0; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    // The colour at a pixel (0..1 each), from the top-left corner.
    std::array<float, 3> At(int x, int y) const {
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return {0, 0, 0};
        const uint8_t* p = &image_.rgba[(size_t(y) * image_.width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    float Brightness(int x, int y) const {
        auto c = At(x, y);
        return (c[0] + c[1] + c[2]) / 3.0f;
    }
    // The brightest pixel of a rectangle (x, y).
    std::array<int, 2> BrightestIn(const json& rect) const {
        int x0 = int(rect["x"].get<float>()), y0 = int(rect["y"].get<float>());
        int w = int(rect["w"].get<float>()), h = int(rect["h"].get<float>());
        std::array<int, 2> best{x0, y0};
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (Brightness(x, y) > Brightness(best[0], best[1])) best = {x, y};
        return best;
    }
    // The mean brightness of a rectangle.
    float Brightness(const json& rect) const {
        int x0 = int(rect["x"].get<float>()), y0 = int(rect["y"].get<float>());
        int w = int(rect["w"].get<float>()), h = int(rect["h"].get<float>());
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x, ++n) sum += Brightness(x, y);
        return n ? float(sum / n) : 0.0f;
    }

private:
    engine::ImageData image_;
};

}  // namespace e2e
