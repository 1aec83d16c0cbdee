/*
 * Answers the real-time loop's requests for time, waiting, events and drawing by passing them to
 * the window, its renderer or SDL.
 */
#include "platform/Shell.h"

#include <chrono>

#include <SDL.h>

#include "platform/Renderer.h"
#include "platform/Window.h"

namespace engine {

Shell::Shell(Window& window, FrameLoop& loop)
    : window_(window), interval_(window.RefreshInterval()), loop_(loop, *this) {
    window_.renderer().InstallUnloadHook();
}

Shell::~Shell() = default;

void Shell::UseClock(std::function<double()> now) {
    clock_ = std::move(now);
    // The new clock may count from another origin, so times from the old one can't be compared
    // with it.
    loop_.RestartClock();
}

double Shell::Now() {
    if (clock_) return clock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Shell::WaitForEvent(double seconds) { window_.WaitEvents(seconds); }

void Shell::PollEvents() { window_.PollEvents(); }

bool Shell::EventsQueued() { return window_.EventsQueued(); }

bool Shell::Present(const Scene& scene) {
    if (window_.minimized()) return false;
    Renderer& renderer = window_.renderer();
    bool force = window_.TakeRedrawRequest();
    // Prepare stands first in the test so that it runs even when a redraw is forced.
    if (!renderer.Prepare(scene) && !force) return false;
    renderer.Submit();
    window_.Present();
    return true;
}

bool Shell::RedrawRequested() { return window_.RedrawRequested(); }

bool Shell::PresentWaitsForRefresh() { return window_.vsync(); }

// Fractions of a millisecond are cut: 0.0169 s waits 16 ms, and less than 0.001 s becomes 0.
void Shell::Delay(double seconds) { SDL_Delay(Uint32(seconds * 1000.0)); }

bool Shell::QuitRequested() { return window_.quitRequested(); }

}  // namespace engine
