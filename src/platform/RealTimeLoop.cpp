#include "platform/RealTimeLoop.h"

#include <algorithm>
#include <atomic>

#include <SDL.h>

#include "platform/Application.h"
#include "platform/FrameLoop.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace engine {

namespace {
std::atomic<bool> wakeRequested{false};

// Holds the queued input back for the frames of one catch-up.
class InputHeldBack {
public:
    InputHeldBack() { Input::SetHeldBack(true); }
    ~InputHeldBack() { Input::SetHeldBack(false); }
    InputHeldBack(const InputHeldBack&) = delete;
    InputHeldBack& operator=(const InputHeldBack&) = delete;
};
}  // namespace

RealTimeLoop::RealTimeLoop(FrameLoop& loop, Host& host)
    // The first turn runs a frame of one display interval at once.
    : loop_(loop), host_(host), lastFrame_(host.Now() - host.RefreshInterval()) {}

void RealTimeLoop::Wake() {
    wakeRequested = true;
    // Any event ends SDL_WaitEventTimeout; this one is otherwise ignored.
    static const Uint32 type = SDL_RegisterEvents(1);
    if (type == Uint32(-1)) return;
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

bool RealTimeLoop::ShouldQuit() const {
    return host_.QuitRequested() || Application::Current().QuitRequested() || (quitCondition_ && quitCondition_());
}

bool RealTimeLoop::Busy() const {
    return loop_.scene().WantsNextFrame() || Input::PendingCount() > 0 || Input::PointerHeld() || wakeRequested ||
           host_.RedrawRequested();
}

std::optional<double> RealTimeLoop::NextDue() const {
    std::optional<double> due;
    auto consider = [&](std::optional<float> s) {
        if (s) due = due ? std::min(*due, double(*s)) : double(*s);
    };
    consider(loop_.scene().SecondsUntilNextWake());
    for (const auto& source : wakeSources_) consider(source());
    return due;
}

bool RealTimeLoop::DueNow(double since) const {
    // Due times count from the last frame: game time has not moved since.
    auto due = NextDue();
    return due && *due - since <= host_.RefreshInterval() * 0.5;
}

bool RealTimeLoop::Step() {
    if (ShouldQuit()) return false;
    if (Sleep()) RunTurn();
    return !ShouldQuit();
}

void RealTimeLoop::RunTurn() {
    double frameStart = host_.Now();
    Advance();
    Pace(frameStart, Draw());
}

void RealTimeLoop::Run() {
    while (Step()) {
    }
}

bool RealTimeLoop::StepWithoutWaiting() {
    if (ShouldQuit()) return false;
    host_.PollEvents();
    if (Busy() || DueNow(host_.Now() - lastFrame_)) {
        Advance();
        Draw();
    } else {
        slept_ = true;
    }
    return !ShouldQuit();
}

void RealTimeLoop::RestartClock() { lastFrame_ = host_.Now() - host_.RefreshInterval(); }

bool RealTimeLoop::Sleep() {
    // Waiting takes what the window system has anyway: taking it first as
    // well would ask twice each turn.
    double since = host_.Now() - lastFrame_;
    if (Busy() || DueNow(since) || host_.EventsQueued()) {
        host_.PollEvents();
        return Busy() || DueNow(host_.Now() - lastFrame_);
    }
    auto due = NextDue();
    host_.WaitForEvent(std::min(due ? *due - since : kMaxSleep, kMaxSleep));
    ++stats_.sleeps;
    slept_ = true;
    return Busy() || DueNow(host_.Now() - lastFrame_);
}

void RealTimeLoop::Advance() {
    double now = host_.Now();
    double since = std::max(0.0, now - lastFrame_);
    // Only scheduled time is made up: with nothing planned, idle time is not game time.
    auto due = NextDue();
    double interval = host_.RefreshInterval();
    double cap = due ? std::max(double(Time::kMaxFrameTime), std::max(*due, 0.0) + interval)
                     : double(Time::kMaxFrameTime);
    since = std::min(since, cap);
    // After a sleep, the input that ended it must not see the time slept;
    // a frame that merely came late is one frame.
    double inputFrame = slept_ ? std::min(since, interval) : since;
    slept_ = false;
    lastFrame_ = now;
    wakeRequested = false;
    CatchUp(since - inputFrame);
    loop_.RunFrame(inputFrame);
    ++stats_.frames;
}

void RealTimeLoop::Frame(double seconds) {
    lastFrame_ = host_.Now();
    wakeRequested = false;
    loop_.RunFrame(seconds);
    ++stats_.frames;
}

void RealTimeLoop::CatchUp(double seconds) {
    InputHeldBack held;
    while (seconds > 1e-6) {
        double dt = std::min(seconds, double(Time::kMaxFrameTime));
        loop_.RunFrame(dt);
        ++stats_.frames;
        seconds -= dt;
    }
}

bool RealTimeLoop::Draw() {
    if (!host_.Present(loop_.scene())) return false;
    ++stats_.draws;
    return true;
}

void RealTimeLoop::Pace(double frameStart, bool presented) {
    if (presented && host_.PresentWaitsForRefresh()) return;
    // A loop that sleeps next waits there, where an event can end the wait.
    if (!Busy() && !DueNow(host_.Now() - lastFrame_)) return;
    double left = host_.RefreshInterval() - (host_.Now() - frameStart);
    if (left > 0.001) host_.Delay(left);
}

}  // namespace engine
