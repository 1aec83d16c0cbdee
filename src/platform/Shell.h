#pragma once
#include <functional>

#include "platform/RealTimeLoop.h"

namespace engine {

class FrameLoop;
class Window;

// The desktop main loop: the real-time loop (RealTimeLoop) against a window.
// It sleeps in SDL while nothing moves, takes the window's events, draws
// only when the picture changed and paces frames to the display. Building
// it makes Resources::UnloadUnusedAssets release the window renderer's
// unused textures.
class Shell : private RealTimeLoop::Host {
public:
    using WakeSource = RealTimeLoop::WakeSource;

    Shell(Window& window, FrameLoop& loop);
    ~Shell() override;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    void SetQuitCondition(std::function<bool()> quitRequested) { loop_.SetQuitCondition(std::move(quitRequested)); }
    void AddWakeSource(WakeSource source) { loop_.AddWakeSource(std::move(source)); }

    // One turn of the loop; false once it should stop.
    bool Step() { return loop_.Step(); }
    // Steps until the window closes or the game quits.
    void Run() { loop_.Run(); }
    // One turn that never waits (a browser owns the main loop).
    bool StepWithoutWaiting() { return loop_.StepWithoutWaiting(); }
    // Seconds from this clock instead of the steady clock (the caller's frame times).
    void UseClock(std::function<double()> now);
    // Makes the sleeping loop run a frame; safe from any thread.
    static void Wake() { RealTimeLoop::Wake(); }

    const RealTimeLoop::Stats& stats() const { return loop_.stats(); }
    RealTimeLoop& loop() { return loop_; }
    const RealTimeLoop& loop() const { return loop_; }

private:
    double Now() override;
    void WaitForEvent(double seconds) override;
    void PollEvents() override;
    bool EventsQueued() override;
    bool Present(const Scene& scene) override;
    bool RedrawRequested() override;
    bool PresentWaitsForRefresh() override;
    void Delay(double seconds) override;
    double RefreshInterval() override { return interval_; }
    bool QuitRequested() override;

    Window& window_;
    double interval_;
    std::function<double()> clock_;
    RealTimeLoop loop_;
};

}  // namespace engine
