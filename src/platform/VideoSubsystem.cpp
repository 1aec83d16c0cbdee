#include "platform/VideoSubsystem.h"

#include <cstdlib>

#include <SDL.h>

namespace engine {

namespace {
// The game reads keys, never text, yet SDL opens X's input method, which
// parses the locale's whole compose table (some 6000 lines, 10 ms and more)
// on every start. Opened with an empty table it skips that. A table the
// player named stays theirs, and the variable is gone again once the
// subsystem is up: programs the game starts later never see it.
class EmptyComposeTable {
public:
    EmptyComposeTable() {
#if !defined(__EMSCRIPTEN__)
        set_ = std::getenv(VideoSubsystem::kComposeVariable) == nullptr &&
               setenv(VideoSubsystem::kComposeVariable, VideoSubsystem::kNoComposeTable, 0) == 0;
#endif
    }
    ~EmptyComposeTable() {
#if !defined(__EMSCRIPTEN__)
        if (set_) unsetenv(VideoSubsystem::kComposeVariable);
#endif
    }
    EmptyComposeTable(const EmptyComposeTable&) = delete;
    EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

private:
    bool set_ = false;
};
}  // namespace

VideoSubsystem::VideoSubsystem() {
    EmptyComposeTable noCompose;
    ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

VideoSubsystem::~VideoSubsystem() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine
