/*
 * Plays a text script against the game and writes the answers as JSON, one value a line. Each line
 * is split into words and dispatched by its first word; the commands then step the game, send it
 * taps and drags, or read its state. A command that cannot be carried out throws Failure, which
 * RunLine catches and reports with the line number, and Run turns into the exit status. Targets
 * are looked up in the live scene whenever a command names them, so a script normally settles the
 * table before it aims at something that was moving.
 */
#include "app/AutomationDriver.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/CardCodes.h"
#include "app/FingerReach.h"
#include "app/Game.h"
#include "app/GameScene.h"
#include "app/ScriptLines.h"
#include "app/TableProbe.h"
#include "cards/Card.h"
#include "motion/AnimationQueueController.h"
#include "piles/Stock.h"
#include "platform/FrameJitter.h"
#include "platform/Log.h"
#include "platform/OffscreenRenderTarget.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "scoring/MatchStatistics.h"
#include "screen/ScreenOrientationSwitcher.h"
#include "table/BoardManager.h"
#include "themes/CoinManager.h"
#include "undo/SaveManager.h"

namespace klondike {

namespace {

// Cuts the line at the first '#', even inside a word, then splits on white space: "frames 3 # go"
// gives "frames" and "3". There is no quoting, so an argument cannot contain a space or a '#'. A
// blank or comment line gives no words.
std::vector<std::string> Words(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be a decimal integer that fits: "-3" passes, while "12a", "+5", an empty
// word and an overflowing number give nothing.
std::optional<long long> ParseInt(const std::string& s) {
    long long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(const std::string& s) {
    // strtod, as not every standard library has a floating-point from_chars;
    // the forms from_chars would refuse (a leading '+' or space, hex) are refused first.
    if (s.empty() || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0])) ||
        s.find_first_of("xX") != std::string::npos)
        return std::nullopt;
    // The end pointer catches trailing characters, as in "1.5s"; the finiteness test catches
    // "inf", "nan" and overflow such as "1e999".
    char* end = nullptr;
    double value = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A missing label reads as an empty string, so the dump does not tell the two apart.
std::string Label(const engine::Text* text) { return text ? text->text() : ""; }

}  // namespace

// Keeps references only: the game and both streams must outlive the driver.
AutomationDriver::AutomationDriver(Game& game, std::ostream& out, std::ostream& err)
    : game_(game), out_(out), err_(err) {}

// Defined here because the header only forward-declares the types its unique_ptrs delete; here
// they are complete.
AutomationDriver::~AutomationDriver() = default;

int AutomationDriver::Run(std::istream& script) {
    ScriptLines lines(script);
    for (std::string line; !quit_;) {
        ScriptLines::Status status = lines.Next(line);
        if (status == ScriptLines::Status::End) break;
        if (status == ScriptLines::Status::TooLong) {
            // This line never reaches RunLine, so it is counted here to keep the reported number
            // in step with the script.
            err_ << "klondike: script line " << ++lineNumber_ << ": longer than " << ScriptLines::kMaxLineBytes
                 << " bytes: " << line << "..." << std::endl;
            return kErrorExit;
        }
        // RunLine returns false for an error and for quit alike; quit_ tells them apart, so that
        // quit ends with status 0.
        if (!RunLine(line) && !quit_) return kErrorExit;
        // The game itself may end the program (its exit button, offline).
        if (game_.application().QuitRequested()) quit_ = true;
    }
    return 0;
}

bool AutomationDriver::RunLine(const std::string& line) {
    // Counted before anything can return, so blank and comment lines count too and messages give
    // the script's own line numbers.
    ++lineNumber_;
    auto words = Words(line);
    if (words.empty()) return true;
    try {
        Execute(words);
    } catch (const Failure& failure) {
        // The message may quote a word of the line, which may be as long as a line.
        err_ << "klondike: script line " << lineNumber_ << ": " << ScriptLines::Excerpt(failure.message, ScriptLines::kMessageBytes) << std::endl;
        return false;
    }
    return !quit_;
}

// The count leaves out the command itself: "tap" alone has one word where two are needed. Commands
// call this before they read words[1] or beyond, which would otherwise be out of range.
void AutomationDriver::Expect(const std::vector<std::string>& words, size_t count) {
    if (words.size() != count + 1)
        throw Failure{words[0] + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s")};
}

void AutomationDriver::Execute(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "frames") {
        Frames(words);
    } else if (command == "idle") {
        Idle(words);
    } else if (command == "wait") {
        Expect(words, 1);
        auto seconds = ParseNumber(words[1]);
        // Zero is accepted and runs no frame, since the target time then already lies just behind
        // the clock.
        if (!seconds || *seconds < 0) throw Failure{"wait needs seconds"};
        // Whole frames until that much wall time has passed (a little slack
        // for the sum of 1/60 steps in float).
        double until = engine::Time::unscaledTime + *seconds - 1e-4;
        while (engine::Time::unscaledTime < until) game_.Step(kFrame);
    } else if (command == "settle") {
        Expect(words, 0);
        if (!Settle()) throw Failure{"settle: the table did not come to rest within 30 s of game time"};
    } else if (command == "tap") {
        Expect(words, 1);
        game_.TapAt(Target(words[1]));
    } else if (command == "drag") {
        Expect(words, 2);
        // Both ends are resolved before the drag starts, so the second point is where that target
        // lies on the table as it was before the card is picked up.
        glm::vec2 from = Target(words[1]), to = Target(words[2]);
        game_.DragBetween(from, to);
    } else if (command == "press") {
        Expect(words, 1);
        Press(words[1]);
    } else if (command == "resize") {
        Expect(words, 2);
        auto w = ParseInt(words[1]), h = ParseInt(words[2]);
        // The range is checked while the values are still long long, so the casts to int below
        // cannot lose anything. 16384 itself is allowed.
        if (!w || !h || *w <= 0 || *h <= 0 || *w > 16384 || *h > 16384) throw Failure{"resize needs a width and a height"};
        game_.Resize(int(*w), int(*h));
    } else if (command == "shot") {
        Expect(words, 1);
        Shot(words[1]);
    } else if (command == "dump") {
        Expect(words, 0);
        Print(Dump());
    } else if (command == "prefs") {
        Expect(words, 0);
        Print(game_.prefs().ToJson());
    } else if (command == "rect") {
        Expect(words, 1);
        // Dereferenced without a test because TargetNode throws rather than returning null.
        Print(RectJson(*TargetNode(words[1])));
    } else if (command == "restart") {
        Expect(words, 0);
        game_.Restart();
    } else if (command == "quit") {
        Expect(words, 0);
        // Takes effect through RunLine, which returns false once this is set, and so ends the loop
        // in Run.
        quit_ = true;
    } else {
        throw Failure{"unknown command '" + command + "'"};
    }
}

void AutomationDriver::Frames(const std::vector<std::string>& words) {
    if (words.size() != 2 && !(words.size() == 3 && words[2] == "jitter"))
        throw Failure{"frames takes a number of frames, then optionally jitter"};
    auto n = ParseInt(words[1]);
    if (!n || *n < 0) throw Failure{"frames needs a whole number of frames"};
    bool jitter = words.size() == 3;
    // The jitter generator is kept between commands, so two jittered runs of 10 frames use the
    // same lengths as one of 20.
    for (long long i = 0; i < *n; ++i) game_.Step(jitter ? Jitter().Next() : kFrame);
}

engine::FrameJitter& AutomationDriver::Jitter() {
    // From the run's seed, so a jittered run repeats; apart from the game's
    // own random draws, so jitter does not change the deals.
    if (!jitter_) jitter_ = std::make_unique<engine::FrameJitter>(engine::Random::RunSeed().value_or(0));
    // Without a run seed the generator starts from 0, so jittered lengths repeat in that case as
    // well.
    return *jitter_;
}

void AutomationDriver::Idle(const std::vector<std::string>& words) {
    Expect(words, 1);
    auto seconds = ParseNumber(words[1]);
    // Both limits are inclusive. The time goes to the game in a single call, unlike wait, which
    // steps through it in frames of 1/60 s.
    if (!seconds || *seconds < 0 || *seconds > kLongestIdle) throw Failure{"idle needs seconds (at most 86400)"};
    game_.Idle(*seconds);
}

void AutomationDriver::Press(const std::string& name) {
    engine::Node* n = game_.scene().Find(name);
    if (!n || !TableProbe::IsShown(*n)) throw Failure{"press: no shown object named " + name};
    // Being shown is not enough: the tap goes to the point the reach test found, and a button that
    // cannot be reached stops the script with the reason instead of letting the tap land
    // elsewhere.
    auto reach = FingerReach::Of(game_.events(), *n);
    if (!reach.reachable()) throw Failure{"press: a finger cannot press " + name + ": " + reach.Reason()};
    game_.TapAt(reach.point);
}

bool AutomationDriver::Settle() {
    TableProbe probe(game_.scene());
    // Measured in game time, not the unscaled time that wait uses, so the number of frames allowed
    // depends on the time scale: about 1800 at normal speed.
    float until = engine::Time::time + kSettleLimit;
    // At least one frame: what the last command queued must get its turn.
    do {
        // Tested before the step, so a table that comes to rest in the last allowed frame still
        // counts as settled.
        if (engine::Time::time >= until) return false;
        game_.Step(kFrame);
    } while (!probe.IsSettled());
    return true;
}

glm::vec2 AutomationDriver::ToScene(glm::vec2 windowPixel) const {
    // Window y runs down from the top and scene y runs up from the bottom: in a window 600 high, y
    // 100 becomes 500.
    return {windowPixel.x, float(engine::Screen::height()) - windowPixel.y};
}

glm::vec2 AutomationDriver::Target(const std::string& target) const {
    if (!target.empty() && target[0] == '@') {
        auto comma = target.find(',');
        // For "@120,45.5" the comma is at index 4, so x is read from "120" and y from "45.5".
        // Without a comma both stay empty and the target is refused.
        auto x = comma == std::string::npos ? std::nullopt : ParseNumber(target.substr(1, comma - 1));
        auto y = comma == std::string::npos ? std::nullopt : ParseNumber(target.substr(comma + 1));
        if (!x || !y) throw Failure{"bad point '" + target + "' (write @X,Y)"};
        return ToScene({float(*x), float(*y)});
    }
    TableProbe probe(game_.scene());
    // Pile names are tried before card codes, so a word that is both means the pile. Once a word
    // is recognised as either, failing to find it or to see an uncovered point is an error, with
    // no further lookup.
    if (TableProbe::IsPileName(target)) {
        engine::Node* pile = probe.Pile(target);
        if (!pile) throw Failure{"no pile " + target + " in the scene"};
        auto point = probe.PilePoint(*pile);
        if (!point) throw Failure{"pile " + target + " is covered"};
        return *point;
    }
    if (CardCodes::Parse(target)) {
        Card* card = probe.FindCard(target);
        if (!card) throw Failure{"no card " + target + " on the table"};
        auto point = probe.UncoveredPoint(*card);
        if (!point) throw Failure{"card " + target + " is covered by other cards"};
        return *point;
    }
    throw Failure{"unknown target '" + target + "' (a card code, a pile name or @X,Y)"};
}

// Unlike Target, this accepts covered cards and piles, since only their rectangle is wanted, and
// falls through to any scene object of that name when no pile or card is found. It never returns
// null.
engine::Node* AutomationDriver::TargetNode(const std::string& target) const {
    TableProbe probe(game_.scene());
    if (TableProbe::IsPileName(target))
        if (engine::Node* pile = probe.Pile(target)) return pile;
    if (CardCodes::Parse(target))
        if (Card* card = probe.FindCard(target)) return card->node();
    if (engine::Node* n = game_.scene().Find(target)) return n;
    throw Failure{"no card, pile or object named " + target};
}

nlohmann::json AutomationDriver::RectJson(const engine::Node& node) const {
    engine::Rect r = TableProbe::SceneRect(node);
    // The top edge in window terms: in a window 600 high, a rectangle at scene y 100 and 50 high
    // has its top at 450. The reported corner thus uses the same axes as an @X,Y target.
    float top = float(engine::Screen::height()) - (r.y + r.height);
    return {{"x", r.x}, {"y", top}, {"w", r.width}, {"h", r.height}};
}

void AutomationDriver::Shot(const std::string& file) {
    int w = engine::Screen::width(), h = engine::Screen::height();
    // The render target is reused from shot to shot and rebuilt only when the screen size has
    // changed, as after a resize.
    if (!target_ || target_->width() != w || target_->height() != h)
        target_ = std::make_unique<engine::OffscreenRenderTarget>(w, h);
    if (!target_->ok()) throw Failure{"shot: no software renderer"};
    target_->Render(game_.scene());
    if (!target_->SavePng(file)) throw Failure{"shot: could not write " + file};
}

nlohmann::json AutomationDriver::Dump() {
    TableProbe probe(game_.scene());
    nlohmann::json d = probe.PilesJson();
    // The managers may be absent; each value then falls back to 0, false, an empty text or the
    // normal score type, so the object keeps the same keys whatever the scene holds.
    auto* stats = MatchStatistics::instance;
    auto* board = BoardManager::instance;
    auto* queue = board ? board->animationQueueController : nullptr;
    auto* stock = board ? board->stock : nullptr;

    d["score"] = stats ? stats->score() : 0;
    d["vegasScore"] = stats ? stats->vegasScore() : 0;
    d["moves"] = stats ? stats->moves() : 0;
    d["stockLimit"] = stock ? stock->stockLimit() : 0;
    d["undoDepth"] = SaveManager::instance ? SaveManager::instance->SaveCount() : 0;
    d["scoreText"] = Label(stats ? stats->scoreText : nullptr);
    d["movesText"] = Label(stats ? stats->movesText : nullptr);
    d["timeText"] = Label(stats ? stats->timeText : nullptr);
    d["coinText"] = Label(CoinManager::instance ? CoinManager::instance->coinText : nullptr);
    d["finalText"] = Label(stats ? stats->finalInfo : nullptr);
    d["scoreType"] = std::string(Name(stats ? stats->scoreType : ScoreType::normal));
    d["draw3"] = stats && stats->isDraw3();
    d["tapToMove"] = BoardManager::IsClickOn;
    d["winningDeal"] = BoardManager::isWinningDeal;
    // Either sign is enough: a queue that calls itself idle but still has entries in actionQueue
    // is reported as busy.
    d["queueBusy"] = queue && (!queue->IsIdle() || !queue->actionQueue.empty());
    d["tableLocked"] = board && board->IsBoardLocked();
    d["portrait"] = ScreenOrientationSwitcher::IsPortrait();
    d["timeScale"] = engine::Time::timeScale;

    d["visible"] = nlohmann::json::array();
    // Only names from this fixed list can appear; a popup that is hidden and one that is not in
    // the scene are both simply left out.
    for (const char* name : GameScene::kPopupNames)
        if (engine::Node* n = game_.scene().Find(name); n && TableProbe::IsShown(*n)) d["visible"].push_back(name);
    d["log"] = nlohmann::json::array();
    for (auto& entry : engine::Log::TakeCaptured()) d["log"].push_back(entry.text);
    d["sounds"] = nlohmann::json::array();
    for (auto& played : game_.audio().TakePlayed()) d["sounds"].push_back(played.clip);
    return d;
}

// Written without indentation, so each value stays on one line, and flushed at once so that a
// reader of the stream can follow the script as it runs.
void AutomationDriver::Print(const nlohmann::json& value) {
    // Labels may hold bytes that are not UTF-8; they must not stop the script.
    out_ << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
}

}  // namespace klondike
