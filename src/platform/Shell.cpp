#include "platform/Shell.h"

#include <algorithm>
#include <atomic>

#include <SDL.h>

#include "platform/Application.h"
#include "platform/FrameLoop.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Window.h"

namespace engine {

namespace {
std::atomic<bool> wakeRequested{false};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }
}  // namespace

Shell::Shell(Window& window) : window_(window), interval_(window.RefreshInterval()) {
    window_.renderer().InstallUnloadHook();
}

Shell::~Shell() = default;

void Shell::Wake() {
    wakeRequested = true;
    // Any event ends SDL_WaitEventTimeout; this one is otherwise ignored.
    static const Uint32 type = SDL_RegisterEvents(1);
    if (type == Uint32(-1)) return;
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

bool Shell::ShouldQuit() const {
    return window_.quitRequested() || Application::Current().QuitRequested() ||
           (quitCondition_ && quitCondition_());
}

bool Shell::Busy(const Scene& scene) const {
    return scene.WantsNextFrame() || Input::PendingCount() > 0 || Input::PointerHeld() || wakeRequested ||
           window_.RedrawRequested();
}

std::optional<double> Shell::NextDue(const Scene& scene) const {
    std::optional<double> due;
    auto consider = [&](std::optional<float> s) {
        if (s) due = due ? std::min(*due, double(*s)) : double(*s);
    };
    consider(scene.SecondsUntilNextWake());
    for (const auto& source : wakeSources_) consider(source());
    return due;
}

bool Shell::Step(FrameLoop& loop) {
    window_.PollEvents();
    if (ShouldQuit()) return false;
    const Scene& scene = loop.scene();
    if (!started_) {
        lastFrame_ = Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval_));
        started_ = true;
    }
    // Due times count from the last frame: game time has not moved since.
    std::optional<double> due = NextDue(scene);
    double since = Seconds(Clock::now() - lastFrame_);
    auto dueNow = [&] { return due && *due - since <= interval_ * 0.5; };
    if (!Busy(scene) && !dueNow()) {
        window_.WaitEvents(std::min(due ? *due - since : kMaxSleep, kMaxSleep));
        ++stats_.sleeps;
        if (ShouldQuit()) return false;
        since = Seconds(Clock::now() - lastFrame_);
        if (!Busy(scene) && !dueNow()) return true;
    }
    // Catch up on scheduled time only: with nothing planned, idle time is not game time.
    double cap = due ? std::max(double(Time::kMaxFrameTime), std::max(*due, 0.0) + interval_)
                     : double(Time::kMaxFrameTime);
    Clock::time_point frameStart = Clock::now();
    lastFrame_ = frameStart;
    wakeRequested = false;
    RunFrames(loop, std::min(since, cap));
    bool presented = Draw(scene);
    Pace(frameStart, presented);
    return !ShouldQuit();
}

void Shell::Run(FrameLoop& loop) {
    while (Step(loop)) {
    }
}

void Shell::RunFrames(FrameLoop& loop, double seconds) {
    do {
        double dt = std::min(seconds, double(Time::kMaxFrameTime));
        loop.RunFrame(dt);
        ++stats_.frames;
        seconds -= dt;
    } while (seconds > 1e-6);
}

bool Shell::Draw(const Scene& scene) {
    if (window_.minimized()) return false;
    Renderer& renderer = window_.renderer();
    bool force = window_.TakeRedrawRequest();
    if (!renderer.Prepare(scene) && !force) return false;
    renderer.Submit();
    window_.Present();
    ++stats_.draws;
    return true;
}

void Shell::Pace(Clock::time_point frameStart, bool presented) const {
    // A vsynced present has already waited for the display.
    if (presented && window_.vsync()) return;
    double left = interval_ - Seconds(Clock::now() - frameStart);
    if (left > 0.001) SDL_Delay(Uint32(left * 1000.0));
}

}  // namespace engine
