#pragma once
#include <functional>
#include <vector>

#include "platform/Clock.h"

namespace engine {

class Scene;

// Runs one frame of a scene in the one documented order (RunFrame). The
// engine's other layers plug into the input, layout and draw phases.
class FrameLoop {
public:
    enum class Phase { Time, Start, FixedUpdate, Input, Update, Routines, LateUpdate, Destroy, Layout, Draw };
    using Hook = std::function<void()>;

    FrameLoop(Scene& scene, Clock& clock) : scene_(scene), clock_(clock) {}

    // One frame, with the clock's time since the previous frame.
    void RunFrame();
    // One frame of exactly this many unscaled seconds (capped like any frame).
    void RunFrame(double unscaledSeconds);

    void AddInputHook(Hook hook) { inputHooks_.push_back(std::move(hook)); }
    void AddLayoutHook(Hook hook) { layoutHooks_.push_back(std::move(hook)); }
    void AddDrawHook(Hook hook) { drawHooks_.push_back(std::move(hook)); }
    // Told of each phase as it begins (tests of the frame order).
    void SetPhaseObserver(std::function<void(Phase)> observer) { observer_ = std::move(observer); }

    Scene& scene() { return scene_; }

private:
    void Enter(Phase phase);
    void AdvanceTime(double unscaledSeconds);
    void RunFixedSteps();

    Scene& scene_;
    Clock& clock_;
    double fixedAccumulator_ = 0.0;
    std::vector<Hook> inputHooks_, layoutHooks_, drawHooks_;
    std::function<void(Phase)> observer_;
};

}  // namespace engine
