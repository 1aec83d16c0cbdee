/*
 * Turns the argument list into a Result, reading from left to right. Parse fills the options as it
 * goes, with ParseSize, ParseSeed and CardCodes::ParseDeck checking the harder values. The first
 * bad argument ends the reading through Fail, whose fresh Result carries default options and none
 * of those read so far. An unset exitCode tells the caller to go on and use the options.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "app/CardCodes.h"

namespace klondike {

namespace {
// The message quotes what was given; a control character in it (a line
// break inside an argument) must not turn the one-line error into two.
CommandLine::Result Fail(std::string error) {
    for (char& c : error)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    CommandLine::Result r;
    r.exitCode = 2;
    r.error = "klondike: " + std::move(error);
    return r;
}

// Splits at the first x, so "540x960" gives 540 and 960. The width may already be written when the
// height turns out bad, so the outputs count only when this returns true.
bool ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto number = [](std::string_view s, int& out) {
        if (s.empty()) return false;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The number must use up its whole part: in "540x960x2" the second part is "960x2",
        // reading stops at the x, and the size is refused. Zero and negative values fail the range
        // check.
        return ec == std::errc() && end == s.data() + s.size() && out > 0 && out <= 16384;
    };
    std::string_view all(text);
    return number(all.substr(0, x), width) && number(all.substr(x + 1), height);
}

// An unsigned from_chars takes no minus sign and reports a value over 64 bits as an error, so
// "-1", "12a" and a too large number are all refused.
bool ParseSeed(const std::string& text, std::uint64_t& seed) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::string CommandLine::Usage() {
    return "usage: klondike [options]\n"
           "  --headless         run without a window, on a manual clock (needs --script)\n"
           "  --script FILE|-    run an automation script (\"-\": standard input)\n"
           "  --seed N           make every shuffle and random choice reproducible\n"
           "  --deck CODES       deal these 52 cards first (e.g. \"AS 2H TD ...\"; spaces or commas)\n"
           "  --data-dir DIR     keep preferences and caches in DIR\n"
           "  --size WxH         window or screen size in pixels (default 540x960)\n"
           "  --offline          behave as if there were no network\n"
           "  --assets DIR       read the game's art and sounds from DIR\n"
           "  --renderer NAME    draw with \"software\" or \"gl\" (default: the faster one here)\n"
           "  --help             show this text\n"
           "  --version          show the version\n";
}

std::string CommandLine::Version() { return std::string("klondike ") + KLONDIKE_VERSION + "\n"; }

CommandLine::Result CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name, not an option.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Result r;
    GameOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop doesn't
        // read it again as an option. It is taken whatever it looks like: "--script --offline"
        // names a script "--offline".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Returns at once, so arguments after --help are not checked, while a bad one before it
        // has already failed.
        if (a == "--help" || a == "-h") {
            r.exitCode = 0;
            r.output = Usage();
            return r;
        } else if (a == "--version") {
            r.exitCode = 0;
            r.output = Version();
            return r;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v) || !ParseSeed(v, seed)) return Fail("--seed needs a non-negative whole number");
            o.seed = seed;
        } else if (a == "--deck") {
            if (!value(v)) return Fail("--deck needs 52 card codes");
            std::string error;
            // The codes must arrive as one argument, so a list with spaces needs quotes in a
            // shell.
            auto deck = CardCodes::ParseDeck(v, error);
            if (!deck) return Fail("--deck: " + error);
            o.deck = *deck;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return Fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height)) return Fail("--size needs WIDTHxHEIGHT, e.g. 540x960");
        } else if (a == "--script") {
            if (!value(v) || v.empty()) return Fail("--script needs a file or -");
            o.script = v;
        } else if (a == "--assets") {
            if (!value(v) || v.empty()) return Fail("--assets needs a folder");
            o.assets = v;
        } else if (a == "--renderer") {
            if (!value(v) || (v != "software" && v != "gl")) return Fail("--renderer needs software or gl");
            o.renderer = v == "gl" ? GameOptions::Renderer::OpenGL : GameOptions::Renderer::Software;
        } else {
            return Fail("unknown option '" + a + "' (try --help)");
        }
    }
    // Checked after the loop so that --script may come before or after --headless.
    if (o.headless && o.script.empty()) return Fail("--headless needs --script FILE or --script -");
    return r;
}

}  // namespace klondike
