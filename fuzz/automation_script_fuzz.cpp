// Automation scripts come from the user, and the faults worth finding hide
// in long sequences of play (a use-after-free in random play needed 47
// moves). So the input is a compact encoding of script lines: one byte picks
// a command, the next bytes its arguments (a card, a pile, a control, a
// count), and a few hundred bytes make a script of a hundred lines or more.
// One command kind takes the bytes up to a newline as a raw script line, so
// the line parser is fuzzed too. Every line runs through the driver against
// the real headless game; one game serves the whole process and is restarted
// (a fresh scene, no stored preferences, seed 1) before each input, so an
// input replays the same way alone.
//
// Checks: nothing crashes, every printed line is JSON, and a refused line
// gives one message naming it (the fuzzer then goes on with the next line,
// where the program would stop: random input refuses lines often).
//
// Kept out of the fuzzer's reach: `shot` (it writes a picture to any path
// the input names) and long waits (frames beyond 16 a command, `wait` over
// or `idle` over 0.5 s, jittered or not, more than four `settle`), so that one input stays cheap however
// many lines it has.
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/Game.h"
#include "platform/Base64.h"
#include "platform/Images.h"
#include "platform/Log.h"

namespace {

constexpr size_t kMaxLines = 400;
constexpr int kMaxFramesPerCommand = 16;
constexpr double kMaxWait = 0.5;
constexpr int kMaxSettles = 4;
constexpr int kMaxRestarts = 1;

void Check(bool holds) {
    if (!holds) std::abort();
}

constexpr const char* kPiles[] = {"Stock",    "Waste",    "Foundation1", "Foundation2", "Foundation3",
                                  "Foundation4", "Tableau1", "Tableau2",  "Tableau3",    "Tableau4",
                                  "Tableau5", "Tableau6", "Tableau7"};
constexpr const char* kControls[] = {
    "UndoBtn",          "HintBtn",           "NewGameBtn",        "ReplayBtn",        "OptionsBtn",
    "ShopBtn",          "ExitBtn",           "SettingsArrow",     "ContinueBtn",      "CollectBtn",
    "CloseOptionsBtn",  "AutocompleteBtn",   "Draw3Toggle",       "StandardScoreToggle", "VegasScoreToggle",
    "TapToMoveToggle",  "WinningDealToggle", "SoundToggle",       "TimeMoveToggle",   "CloseShopBtn",
    "BuyBtn",           "WatchVideoBtn",     "CloseBuyItemBtn",   "ExitCloseBtn",     "BackgroundItem1",
    "CardFaceItem2",    "CardBackItem1"};
constexpr const char* kSizes[] = {"540 960", "960 540", "360 640", "1080 1920", "2560 1440", "100 100"};

// The input, read a byte at a time; zeros once it is used up.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    template <size_t N>
    const char* Pick(const char* const (&names)[N]) { return names[Next() % N]; }
    // The bytes up to a newline (or the end), as one raw line.
    std::string RawLine() {
        std::string line;
        while (at_ < size_ && data_[at_] != '\n') line.push_back(char(data_[at_++]));
        if (at_ < size_) ++at_;
        return line;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

std::string CardCode(uint8_t byte) {
    static constexpr char kRanks[] = "A23456789TJQK";
    static constexpr char kSuits[] = "CDHS";
    int id = byte % 52;
    return {kRanks[id % 13], kSuits[id / 13]};
}

// A card or a pile, as a command's target.
std::string Target(Bytes& in) {
    uint8_t byte = in.Next();
    return byte & 0x80 ? std::string(kPiles[byte % std::size(kPiles)]) : CardCode(byte);
}

// Limits on the costly commands of one input.
struct Budget {
    int settles = 0;
    int restarts = 0;
};

// The words of a line as the driver splits them (a comment cut off).
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

double Number(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) ? value : 0.0;
}

// False for the raw lines kept out of reach (see the top of the file).
bool Allowed(const std::string& line, Budget& budget) {
    auto words = Words(line);
    if (words.empty()) return true;
    const std::string& command = words[0];
    if (command == "shot") return false;
    if (command == "settle") return ++budget.settles <= kMaxSettles;
    if (command == "restart") return ++budget.restarts <= kMaxRestarts;
    if (command == "frames" && words.size() >= 2) return Number(words[1]) <= double(kMaxFramesPerCommand);
    if ((command == "wait" || command == "idle") && words.size() == 2) return Number(words[1]) <= kMaxWait;
    return true;
}

// The next script line the input encodes; empty when it encodes nothing runnable.
std::string NextLine(Bytes& in, Budget& budget) {
    switch (in.Next() % 16) {
        case 0: case 1: case 2: return "tap " + Target(in);
        case 3: case 4: case 5: {
            std::string from = Target(in);
            return "drag " + from + " " + Target(in);
        }
        case 6: case 7: return std::string("press ") + in.Pick(kControls);
        case 8: case 9: return "frames " + std::to_string(1 + in.Next() % kMaxFramesPerCommand);
        case 10: return ++budget.settles <= kMaxSettles ? "settle" : "frames 1";
        case 11: return std::string("resize ") + in.Pick(kSizes);
        case 12: return "tap @" + std::to_string(in.Next() * 4) + "," + std::to_string(in.Next() * 8);
        case 13: return in.Next() & 1 ? "dump" : "prefs";
        case 14: return "wait 0." + std::to_string(in.Next() % 5);
        default: {
            std::string line = in.RawLine();
            return Allowed(line, budget) ? line : std::string();
        }
    }
}

std::string MakeTempFolder(const char* name) {
    // In memory where there is such a folder: every change of a preference
    // is a save with two fsyncs.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                            : std::filesystem::temp_directory_path();
    std::string pattern = (base / (std::string(name) + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    char* made = mkdtemp(buffer.data());
    return made ? made : "";
}

// The game's assets with tiny table backgrounds: decoding the real ones
// (megabytes of Base64, twice a start) was half of every input's time, and
// their pixels are no part of what this target looks at.
std::string FuzzAssets() {
    namespace fs = std::filesystem;
    std::string real = klondike::Game::FindAssetFolder("");
    std::string folder = MakeTempFolder("klondike-fuzz-assets");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(real, ec))
        if (entry.path().filename() != "BG") fs::create_directory_symlink(entry.path(), fs::path(folder) / entry.path().filename(), ec);
    fs::create_directory(fs::path(folder) / "BG", ec);
    engine::ImageData tiny;
    tiny.width = tiny.height = 2;
    tiny.rgba.assign(16, 200);
    auto png = engine::Images::EncodePng(tiny);
    Check(png.has_value());
    for (const auto& entry : fs::directory_iterator(fs::path(real) / "BG", ec)) {
        fs::path target = fs::path(folder) / "BG" / entry.path().filename();
        if (entry.path().extension() == ".txt") std::ofstream(target) << engine::Base64::Encode(*png);
        else fs::create_symlink(entry.path(), target, ec);
    }
    return folder;
}

// One game for the whole fuzzing process, restarted for every input.
class Session {
public:
    Session() {
        dataDir_ = MakeTempFolder("klondike-fuzz");
        assetDir_ = FuzzAssets();
        engine::Log::SetEcho(false);
        klondike::GameOptions options;
        options.headless = true;
        options.seed = 1;
        options.offline = true;
        options.dataDir = dataDir_;
        options.assets = assetDir_;
        options.script = "-";
        game_ = std::make_unique<klondike::Game>(options);
        Check(game_->Start());
    }
    ~Session() {
        game_.reset();
        std::error_code ec;
        for (const std::string& folder : {dataDir_, assetDir_})
            if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    // A run as a new start of the program would have it, with no preferences left by the last input.
    klondike::Game& Fresh() {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(dataDir_) / klondike::Game::kPrefsFile, ec);
        game_->Resize(540, 960);
        game_->Restart();
        engine::Log::Clear();
        return *game_;
    }

private:
    std::string dataDir_;
    std::string assetDir_;
    std::unique_ptr<klondike::Game> game_;
};

}  // namespace

// ASan holds 256 MB of freed memory by default to catch late uses of it;
// each input frees a whole game scene, so the process grew by that much and
// more over a run. 32 MB still holds the last few inputs' frees, which is
// where a use after free within one input lands.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Session session;
    klondike::Game& game = session.Fresh();
    std::ostringstream out, err;
    klondike::AutomationDriver driver(game, out, err);

    Bytes in(data, size);
    Budget budget;
    for (size_t lines = 0; lines < kMaxLines && !in.AtEnd(); ++lines) {
        std::string line = NextLine(in, budget);
        if (line.empty()) continue;
        bool ran = driver.RunLine(line);
        if (driver.quitRequested()) break;
        // A refused line: one message, naming the line. The program would
        // stop here; the fuzzer goes on with the same game, so that a random
        // tap on a covered card does not end every long script early.
        std::string message = err.str();
        if (!ran)
            Check(message.rfind("klondike: script line ", 0) == 0 && message.find('\n') == message.size() - 1);
        else
            Check(message.empty());
        err.str("");
        // A quit the game asks for itself (its exit button, offline) is only
        // a flag headless: the lines after it still run.
    }

    // Whatever the script printed reads back as JSON, a line each.
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);) Check(nlohmann::json::accept(line));
    return 0;
}
