#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace klondike {

// The program's options. Every run of the game, windowed or headless, is
// described by one of these; `restart` in a script starts again from it.
struct GameOptions {
    // Which SDL renderer draws the window (see engine::Window::RendererChoice).
    enum class Renderer { Automatic, Software, OpenGL };
    bool headless = false;
    std::optional<std::uint64_t> seed;
    // The first random deal in dealt order (cardIDs); empty: shuffle.
    std::vector<int> deck;
    std::string dataDir;  // empty: the default data folder
    int width = 540, height = 960;
    bool offline = false;
    std::string script;  // a file, or "-" for standard input; empty: none
    std::string assets;  // empty: found beside the program
    Renderer renderer = Renderer::Automatic;
};

// Reads the command line. Anything wrong gives a one-line error and exit
// status 2; --help and --version print and exit 0.
class CommandLine {
public:
    struct Result {
        GameOptions options;
        std::optional<int> exitCode;  // set: stop now with this status
        std::string output;           // for stdout (help, version)
        std::string error;            // one line for stderr
    };

    static Result Parse(const std::vector<std::string>& args);
    static Result Parse(int argc, char** argv);

    static std::string Usage();
    static std::string Version();
};

}  // namespace klondike
