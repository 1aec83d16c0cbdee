/*
 * Runs one frame as a fixed sequence of phases, telling the observer of each before its work
 * begins. The clock's step, or one given by the caller, first updates the shared Time values,
 * which the scene phases and hooks after it can then read. Fixed steps run before input, as many
 * as the accumulated time allows.
 */
#include "platform/FrameLoop.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/Time.h"

namespace engine {

void FrameLoop::RunFrame() { RunFrame(clock_.Tick()); }

// The frame, in order. Every "when does X happen" question is answered here.
void FrameLoop::RunFrame(double unscaledSeconds) {
    Enter(Phase::Time);
    AdvanceTime(unscaledSeconds);

    Enter(Phase::Start);
    scene_.RunStarts();

    Enter(Phase::FixedUpdate);
    RunFixedSteps();

    Enter(Phase::Input);
    for (auto& hook : inputHooks_) hook();

    Enter(Phase::Update);
    scene_.RunUpdates();

    Enter(Phase::Routines);
    scene_.RunRoutinesAndInvokes();

    Enter(Phase::LateUpdate);
    scene_.RunLateUpdates();

    Enter(Phase::Destroy);
    scene_.FlushDestroyed();

    Enter(Phase::Layout);
    for (auto& hook : layoutHooks_) hook();

    Enter(Phase::Draw);
    for (auto& hook : drawHooks_) hook();
}

void FrameLoop::Enter(Phase phase) {
    if (observer_) observer_(phase);
}

void FrameLoop::AdvanceTime(double unscaledSeconds) {
    // A negative step becomes 0 and a long stall is cut to kMaxFrameTime, which also bounds the
    // fixed steps that follow.
    float dt = float(std::clamp(unscaledSeconds, 0.0, double(Time::kMaxFrameTime)));
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime += dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
}

void FrameLoop::RunFixedSteps() {
    // The remainder carries over between frames: with steps of 0.02, a frame of 0.05 runs two and
    // leaves about 0.01, so another 0.01 makes the next one due. A timeScale of 0 adds nothing.
    fixedAccumulator_ += Time::deltaTime;
    float frameDelta = Time::deltaTime;
    // A small tolerance so 0.02 s of float time counts as one whole step.
    while (fixedAccumulator_ + 1e-6 >= Time::fixedDeltaTime) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        // Fixed updates read their own step length from deltaTime; the frame's value is put back
        // after the loop for the later phases.
        Time::deltaTime = Time::fixedDeltaTime;
        scene_.RunFixedUpdates();
    }
    Time::deltaTime = frameDelta;
}

}  // namespace engine
