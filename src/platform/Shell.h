#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class FrameLoop;
class Scene;
class Window;

// The desktop main loop: frames against a window, and a loop that does not
// spin. While anything moves (a routine that wants the next frame, input
// waiting or the pointer held, something due within a frame, a window that
// must be drawn again) frames run at the display's rate; otherwise it sleeps
// in SDL until an event arrives or the next thing is due (the scene's timed
// waits and delayed messages, and the wake sources the game adds).
//
// The shell keeps the time itself and feeds it to FrameLoop::RunFrame: after
// a sleep it runs as many frames of at most Time::kMaxFrameTime as the
// elapsed time asks for (so what was due is delivered on time in game time),
// drawing only the last; time slept with nothing scheduled is dropped.
class Shell {
public:
    // Seconds until it needs a frame (0: now), or nullopt for "nothing planned".
    using WakeSource = std::function<std::optional<float>()>;

    explicit Shell(Window& window);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // An extra reason to stop, besides closing the window and
    // Application::Current().QuitRequested().
    void SetQuitCondition(std::function<bool()> quitRequested) { quitCondition_ = std::move(quitRequested); }
    void AddWakeSource(WakeSource source) { wakeSources_.push_back(std::move(source)); }

    // One turn: sleeps while nothing moves, then runs the frames the elapsed
    // time asks for and draws if the picture changed. False once it should stop.
    bool Step(FrameLoop& loop);
    // Steps until it should stop.
    void Run(FrameLoop& loop);

    // Makes the sleeping shell run a frame; safe from any thread (a worker
    // that has handed a result to the main loop).
    static void Wake();

    struct Stats {
        int64_t frames = 0;  // frames run, catching up included
        int64_t draws = 0;   // pictures presented
        int64_t sleeps = 0;  // waits for an event or a due time
    };
    const Stats& stats() const { return stats_; }

    // The longest single wait, so quit requests from outside are seen.
    static constexpr double kMaxSleep = 0.5;

private:
    using Clock = std::chrono::steady_clock;

    bool ShouldQuit() const;
    bool Busy(const Scene& scene) const;
    std::optional<double> NextDue(const Scene& scene) const;
    void RunFrames(FrameLoop& loop, double seconds);
    bool Draw(const Scene& scene);
    void Pace(Clock::time_point frameStart, bool presented) const;

    Window& window_;
    std::function<bool()> quitCondition_;
    std::vector<WakeSource> wakeSources_;
    double interval_;
    bool started_ = false;
    Clock::time_point lastFrame_;
    Stats stats_;
};

}  // namespace engine
