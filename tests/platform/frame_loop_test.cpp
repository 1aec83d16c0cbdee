/*
 * Runs the frame loop with a component and hooks that write their names into one shared list, then
 * compares the list with the expected order of phases. The component renews its own timer and
 * routine, so both turn up again in later frames. A second test checks how frame time is capped,
 * scaled and cut into fixed steps.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

using namespace engine;

namespace {
// Needs out to be set before the first frame: Start runs inside RunFrame, not in AddComponent, and
// writes through the pointer unchecked.
struct Phases : Component {
    std::vector<std::string>* out = nullptr;
    int fixed = 0;
    void Start() override {
        out->push_back("Start");
        StartRoutine(Loop());
        Invoke("Tick", 0.0f);
    }
    void FixedUpdate() override {
        ++fixed;
        out->push_back("FixedUpdate");
    }
    void Update() override { out->push_back("Update"); }
    void LateUpdate() override { out->push_back("LateUpdate"); }
    void OnDestroy() override { out->push_back("OnDestroy"); }
    bool OnMessage(const std::string& m, const MessageArg&) override {
        if (m != "Tick") return false;
        out->push_back("Invoke");
        // Asked for from inside its own call, a zero delay waits for the next frame, which is why
        // the expected list has one "Invoke" per frame.
        Invoke("Tick", 0.0f);
        return true;
    }
    Routine Loop() {
        for (;;) {
            // The loop pauses here as soon as Start launches it, so the first "Routine" appears in
            // the second frame.
            co_await NextFrame();
            out->push_back("Routine");
        }
    }
};
}  // namespace

class FrameLoopTest : public SceneFixture {
protected:
    std::vector<std::string> seen;
};

TEST_F(FrameLoopTest, TwoFramesFollowTheDocumentedOrder) {
    auto* p = root->CreateChild("P")->AddComponent<Phases>();
    p->out = &seen;
    loop.AddInputHook([&] { seen.push_back("Input"); });
    loop.AddLayoutHook([&] { seen.push_back("Layout"); });
    loop.AddDrawHook([&] { seen.push_back("Draw"); });
    loop.SetPhaseObserver([&](FrameLoop::Phase ph) {
        if (ph == FrameLoop::Phase::Time) seen.push_back("Time");
        // Destroying the node as the phase is announced is still in time for that phase, so
        // OnDestroy comes before Layout in the same frame.
        if (ph == FrameLoop::Phase::Destroy && Time::frameCount == 2) scene.Destroy(p->node());
    });
    // 0.03 s frames: one fixed step in the first frame, two in the second (0.06 s in all).
    loop.RunFrame(0.03);
    loop.RunFrame(0.03);
    std::vector<std::string> expected{
        "Time", "Start", "FixedUpdate", "Input", "Update", "Invoke", "LateUpdate", "Layout", "Draw",
        "Time", "FixedUpdate", "FixedUpdate", "Input", "Update", "Routine", "Invoke", "LateUpdate",
        "OnDestroy", "Layout", "Draw"};
    EXPECT_EQ(seen, expected);
}

TEST_F(FrameLoopTest, TimeIsScaledCappedAndFixedStepsFollowScaledTime) {
    auto* p = root->CreateChild("P")->AddComponent<Phases>();
    p->out = &seen;
    Time::timeScale = 1.5f;
    loop.RunFrame(1.0);  // capped at 0.1 s
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.15f);
    EXPECT_FLOAT_EQ(Time::time, 0.15f);
    EXPECT_EQ(p->fixed, 7);  // 0.15 / 0.02 whole steps
    loop.RunFrame(0.1);      // 0.3 s of scaled time in all: 15 steps
    // The 0.01 s left over from the first frame is carried along: 7 + 8 steps, where dropping it
    // would give 7 + 7 = 14.
    EXPECT_EQ(p->fixed, 15);
}
