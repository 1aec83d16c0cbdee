/*
 * Parses the command line, starts the game, then either feeds it an automation script (headless)
 * or runs its window; the branch taken supplies the exit code.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/AutomationDriver.h"
#include "app/CommandLine.h"
#include "app/Game.h"

namespace {

int RunScript(klondike::Game& game, const std::string& script) {
    klondike::AutomationDriver driver(game, std::cout, std::cerr);
    if (script == "-") return driver.Run(std::cin);
    // A folder opens as a stream that reads as empty: it must not pass for an empty script.
    std::error_code ec;
    std::ifstream file(script);
    // With ec, a failed query returns false instead of throwing, so the stream's own state
    // decides.
    if (!file || std::filesystem::is_directory(script, ec)) {
        std::cerr << "klondike: cannot read the script " << script << std::endl;
        return klondike::AutomationDriver::kErrorExit;
    }
    return driver.Run(file);
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = klondike::CommandLine::Parse(argc, argv);
    // Tests that a code is present, not its value: 0 also ends the program here, before a Game is
    // built.
    if (parsed.exitCode) {
        if (!parsed.output.empty()) std::fputs(parsed.output.c_str(), stdout);
        if (!parsed.error.empty()) std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return *parsed.exitCode;
    }
    klondike::Game game(parsed.options);
    if (!game.Start()) return 1;
    if (parsed.options.headless) return RunScript(game, parsed.options.script);
    return game.RunWindowed();
}
