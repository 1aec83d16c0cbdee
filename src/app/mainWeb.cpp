// The page's entry point. A browser owns the main loop: the game runs one
// non-blocking turn per display frame (Game::StepWindowed sleeps through the
// turns in which nothing moves), and main returns at once.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "app/AutomationDriver.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/Log.h"

namespace {

std::unique_ptr<klondike::Game> game;
int viewWidth = 0, viewHeight = 0;

// The viewport in CSS pixels; the window (canvas) follows it, with the
// device pixel ratio applied by SDL so cards are drawn at the screen's
// full resolution.
void FollowViewport() {
    int width = EM_ASM_INT({ return window.innerWidth; });
    int height = EM_ASM_INT({ return window.innerHeight; });
    if (width == viewWidth && height == viewHeight) return;
    viewWidth = width;
    viewHeight = height;
    game->Resize(width, height);
}

void Turn() {
    FollowViewport();
    bool running = game->StepWindowed(emscripten_get_now() / 1000.0);
    // Said once, when the loader has handed over: the page (and a test) knows the deal is under way.
    static bool tableAnnounced = false;
    if (!tableAnnounced && game->TableShown()) {
        tableAnnounced = true;
        EM_ASM({ if (typeof klondikeTableReady === "function") klondikeTableReady(); });
    }
    if (running) return;
    // A page cannot close itself: the game goes back to its table (the
    // pop-up that asked is closed) and the page to where the player came
    // from, if anywhere.
    game->application().CancelQuit();
    game->HandleKey(klondike::Game::Key::Close);
    EM_ASM({ if (typeof klondikeExit === "function") klondikeExit(); });
}

}  // namespace

// One line of the automation language against the running page ("dump",
// "rect Stock" …), its JSON lines as the result: what a browser test reads
// the table through, as the end-to-end tests read the headless game.
extern "C" EMSCRIPTEN_KEEPALIVE const char* klondike_automation(const char* line) {
    static std::string result;
    if (!game) return "";
    std::ostringstream out, err;
    klondike::AutomationDriver driver(*game, out, err);
    driver.RunLine(line);
    result = out.str() + err.str();
    return result.c_str();
}

int main(int argc, char** argv) {
    auto parsed = klondike::CommandLine::Parse(argc, argv);
    if (parsed.exitCode) {
        if (!parsed.error.empty()) std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return *parsed.exitCode;
    }
    parsed.options.width = EM_ASM_INT({ return window.innerWidth; });
    parsed.options.height = EM_ASM_INT({ return window.innerHeight; });
    viewWidth = parsed.options.width;
    viewHeight = parsed.options.height;
    game = std::make_unique<klondike::Game>(parsed.options);
    if (!game->Start()) {
        EM_ASM({ if (typeof klondikeFailed === "function") klondikeFailed(); });
        return 1;
    }
    EM_ASM({ if (typeof klondikeStarted === "function") klondikeStarted(); });
    emscripten_set_main_loop(Turn, 0, false);
    return 0;
}
