// Automation scripts come from the user. The line parser (words, numbers,
// targets) is not separate from running the game, so the input runs as a
// script against the real headless game, a fresh run for every input (no
// stored preferences, seed 1): nothing crashes, every printed line is JSON,
// and a refused line stops the script with one message naming it.
//
// Kept out of the fuzzer's reach: `shot`, which writes a picture to any
// path the input names, and long waits (`frames` over 120, jittered or not,
// `wait` or `idle` over 2 s, more than two `settle`), so that one input stays
// a fraction of a second.
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/Game.h"
#include "platform/Log.h"

namespace {

constexpr size_t kMaxLines = 32;
constexpr long long kMaxFrames = 120;
constexpr double kMaxWait = 2.0;
constexpr int kMaxSettles = 2;

void Check(bool holds) {
    if (!holds) std::abort();
}

// One game for the whole fuzzing process, restarted for every input.
class Session {
public:
    Session() {
        std::string pattern = (std::filesystem::temp_directory_path() / "klondike-fuzz-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (char* made = mkdtemp(buffer.data())) dataDir_ = made;
        engine::Log::SetEcho(false);
        klondike::GameOptions options;
        options.headless = true;
        options.seed = 1;
        options.offline = true;
        options.dataDir = dataDir_;
        options.script = "-";
        game_ = std::make_unique<klondike::Game>(options);
        Check(game_->Start());
    }
    ~Session() {
        game_.reset();
        std::error_code ec;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
    }

    // A run as a new start of the program would have it, with no preferences left by the last input.
    klondike::Game& Fresh() {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(dataDir_) / klondike::Game::kPrefsFile, ec);
        game_->Restart();
        engine::Log::Clear();
        return *game_;
    }

private:
    std::string dataDir_;
    std::unique_ptr<klondike::Game> game_;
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

// False for the lines kept out of reach (see the top of the file).
bool Allowed(const std::string& line, int& settles) {
    auto words = Words(line);
    if (words.empty()) return true;
    const std::string& command = words[0];
    if (command == "shot") return false;
    if (command == "settle") return ++settles <= kMaxSettles;
    if (command == "frames" && words.size() >= 2) return Number(words[1]) <= double(kMaxFrames);
    if ((command == "wait" || command == "idle") && words.size() == 2) return Number(words[1]) <= kMaxWait;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Session session;
    klondike::Game& game = session.Fresh();
    std::ostringstream out, err;
    klondike::AutomationDriver driver(game, out, err);

    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    int settles = 0;
    size_t lines = 0;
    bool refused = false;
    for (std::string line; lines < kMaxLines && std::getline(script, line); ++lines) {
        if (!Allowed(line, settles)) continue;
        if (!driver.RunLine(line)) {
            refused = !driver.quitRequested();
            break;
        }
    }

    // Whatever the script printed reads back as JSON, a line each.
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);) Check(nlohmann::json::accept(line));
    // A refused line: one message, naming the line; otherwise none.
    std::string message = err.str();
    if (refused)
        Check(message.rfind("klondike: script line ", 0) == 0 && message.find('\n') == message.size() - 1);
    else
        Check(message.empty());
    return 0;
}
