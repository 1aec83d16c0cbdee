#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class FrameLoop;
class Scene;

// The real-time main loop, apart from any window: frames at the display's
// rate while anything moves (a routine that wants the next frame, input
// waiting or the pointer held, something due within a frame, a picture to
// draw again); otherwise it sleeps until an event arrives or the next thing
// is due (the scene's timed waits and delayed messages, and the wake
// sources added).
//
// Time that passed while it slept is run as frames *before* the input that
// woke it is handed over (the input phase holds it back meanwhile), so a
// flight or a flip that the input starts plays from its first frame in real
// time. Time slept with nothing scheduled is not made up beyond one frame.
//
// What the loop needs from the outside world (a clock, a way to sleep and to
// take events, a picture to present) comes from a Host: the desktop window
// (Shell), or a host on a virtual clock for runs that replay idle time.
class RealTimeLoop {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // Seconds on a steady clock.
        virtual double Now() = 0;
        // Sleeps up to seconds or until an event arrives, and takes whatever
        // arrived (pointer events wait in Input for the next input phase).
        virtual void WaitForEvent(double seconds) = 0;
        // Takes the events already waiting.
        virtual void PollEvents() = 0;
        // Events are known to be waiting, without asking the window system
        // (which taking them does anyway).
        virtual bool EventsQueued() = 0;
        // Presents the scene's picture when it changed; true when it did.
        virtual bool Present(const Scene& scene) = 0;
        // The picture must be drawn again (exposed, resized).
        virtual bool RedrawRequested() = 0;
        // Presenting already waited for the display's refresh.
        virtual bool PresentWaitsForRefresh() = 0;
        // Sleeps this long without taking events (pacing frames).
        virtual void Delay(double seconds) = 0;
        // Seconds between two refreshes of the display.
        virtual double RefreshInterval() = 0;
        virtual bool QuitRequested() = 0;
    };
    // Seconds until it needs a frame (0: now), or nullopt for "nothing planned".
    using WakeSource = std::function<std::optional<float>()>;

    RealTimeLoop(FrameLoop& loop, Host& host);

    // An extra reason to stop, besides the host's and Application::Current().QuitRequested().
    void SetQuitCondition(std::function<bool()> quitRequested) { quitCondition_ = std::move(quitRequested); }
    void AddWakeSource(WakeSource source) { wakeSources_.push_back(std::move(source)); }

    // One turn: Sleep, then (when a frame is wanted) RunTurn. False once it should stop.
    bool Step();
    // Steps until it should stop.
    void Run();
    // One turn that never waits, for a caller that owns the loop and comes
    // back at the next display frame (a browser): a turn in which nothing
    // moves and nothing is due runs no frame and counts as slept.
    bool StepWithoutWaiting();
    // The host's clock changed: the next frame counts from now.
    void RestartClock();
    // Something moves, input waits or the picture must be drawn again.
    bool Busy() const;

    // The halves of a turn, for hosts that drive them one by one.
    // Sleeps while nothing moves; true when a frame is wanted now.
    bool Sleep();
    // The rest of a turn whose Sleep wants a frame: Advance, present, pace.
    void RunTurn();
    // Runs the frames for the time since the last one: first the time no
    // input saw (input held back), then one frame of at most a display
    // interval that hands the input over.
    void Advance();
    // One frame of exactly this many seconds that hands the input over, as a
    // frame of a loop that never slept (fixed-step and jittered runs).
    void Frame(double seconds);

    // Makes the sleeping loop run a frame; safe from any thread (a worker
    // that has handed a result to the main loop).
    static void Wake();

    bool ShouldQuit() const;

    struct Stats {
        int64_t frames = 0;  // frames run, catching up included
        int64_t draws = 0;   // pictures presented
        int64_t sleeps = 0;  // waits for an event or a due time
    };
    const Stats& stats() const { return stats_; }

    // The longest single wait. Events and Wake end a wait at once, so this
    // is only a safety net; it is over a second so that a loop woken every
    // second (the clock label) wakes for nothing else.
    static constexpr double kMaxSleep = 2.0;

private:
    std::optional<double> NextDue() const;
    bool DueNow(double since) const;
    void CatchUp(double seconds);
    bool Draw();
    void Pace(double frameStart, bool presented);

    FrameLoop& loop_;
    Host& host_;
    std::function<bool()> quitCondition_;
    std::vector<WakeSource> wakeSources_;
    double lastFrame_;
    bool slept_ = false;  // since the last frame
    Stats stats_;
};

}  // namespace engine
