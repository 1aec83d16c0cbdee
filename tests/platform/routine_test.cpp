/*
 * Exercises coroutine routines and delayed messages on a component inside a live scene. Runner
 * logs how far a routine has got and counts the delayed messages it receives, while the fixture's
 * Step advances the scene by frames, so a test can check the frame just before a wait ends and
 * then the frame that ends it. The remaining cases cover stopping, deactivation, destruction and
 * what the scene reports as still pending.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/SceneFixture.h"

using namespace engine;

namespace {
struct Runner : Component {
    std::vector<std::string> trace;
    int unlocks = 0;
    Routine Steps() {
        trace.push_back("begin");
        co_await Wait(0.1f);
        trace.push_back("after 0.1");
        co_await NextFrame();
        trace.push_back("next frame");
    }
    // The pointer is captured rather than the value, so the condition reads the caller's flag
    // afresh at a check; the flag has to outlive the routine.
    Routine UntilFlag(bool* flag) {
        co_await Until([flag] { return *flag; });
        trace.push_back("flag");
    }
    // Invoke delivers its delayed call through here by name. Returning false for other names marks
    // them as not handled.
    bool OnMessage(const std::string& m, const MessageArg&) override {
        if (m != "UnlockZone") return false;
        ++unlocks;
        return true;
    }
    // The drop zone lock: a second lock before the first expires restarts the wait.
    void Lock(float seconds) {
        // Without this the first call would stay pending: locked at frame 0 and again at frame 3
        // for 0.1 s, it would unlock at frame 6 instead of 9.
        CancelInvoke("UnlockZone");
        Invoke("UnlockZone", seconds);
    }
};
}  // namespace

class RoutineTest : public SceneFixture {
protected:
    // This initializer runs before SetUp, so the base fixture must have root ready by the end of
    // its constructor.
    Runner* runner = root->CreateChild("Runner")->AddComponent<Runner>();
    // Frames of 1/60 s until the given scaled time has passed.
    int FramesFor(float seconds) { return int(std::ceil(seconds * 60.0f - 1e-3f)); }
};

TEST_F(RoutineTest, StartsInsideTheCallAndWaitsInScaledTime) {
    runner->StartRoutine(runner->Steps());
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"begin"}));
    // Five frames make about 0.083 s, still short of the wait; the sixth reaches 0.1 s.
    Step(FramesFor(0.1f) - 1);
    EXPECT_EQ(runner->trace.size(), 1u);
    Step();
    EXPECT_EQ(runner->trace.back(), "after 0.1");
    Step();
    EXPECT_EQ(runner->trace.back(), "next frame");
}

TEST_F(RoutineTest, TimeScaleMakesWaitsFaster) {
    Time::timeScale = 2.0f;
    runner->StartRoutine(runner->Steps());
    Step(3);  // 3 frames × 1/60 × 2 = 0.1 s of game time
    EXPECT_EQ(runner->trace.back(), "after 0.1");
}

TEST_F(RoutineTest, StoppedByStopDeactivationAndDestruction) {
    auto h = runner->StartRoutine(runner->Steps());
    EXPECT_TRUE(runner->IsRunning(h));
    runner->StopRoutine(h);
    EXPECT_FALSE(runner->IsRunning(h));
    Step(10);
    // The one entry is "begin", logged inside StartRoutine before the stop; ten frames would have
    // been enough for the rest.
    EXPECT_EQ(runner->trace.size(), 1u);

    runner->trace.clear();
    runner->StartRoutine(runner->Steps());
    runner->node()->SetActive(false);
    Step(10);
    runner->node()->SetActive(true);
    Step(10);
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"begin"})) << "deactivation ends it for good";

    runner->trace.clear();
    runner->StartRoutine(runner->Steps());
    // Here the routine is still waiting when its node is destroyed, and the scene must drop it
    // from its count rather than keep it suspended.
    scene.Destroy(runner->node());
    Step(10);
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST_F(RoutineTest, UntilChecksFromTheNextFrame) {
    bool flag = true;
    runner->StartRoutine(runner->UntilFlag(&flag));
    EXPECT_TRUE(runner->trace.empty()) << "a wait always lasts until the next frame";
    Step();
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"flag"}));
}

TEST_F(RoutineTest, StartOnInactiveNodeIsRefused) {
    runner->node()->SetActive(false);
    auto h = runner->StartRoutine(runner->Steps());
    // The refused start gives a handle that tests false, and the body does not even reach "begin".
    EXPECT_FALSE(h);
    EXPECT_TRUE(runner->trace.empty());
}

TEST_F(RoutineTest, InvokeCancelAndRestartedLock) {
    runner->Lock(0.1f);
    EXPECT_TRUE(runner->IsInvoking("UnlockZone"));
    Step(3);
    runner->Lock(0.1f);  // re-locked before expiry: the wait starts again
    // Eight frames have now passed since the first lock but five since the second, so the zone
    // must still be locked.
    Step(FramesFor(0.1f) - 1);
    EXPECT_EQ(runner->unlocks, 0);
    Step();
    EXPECT_EQ(runner->unlocks, 1);
    EXPECT_FALSE(runner->IsInvoking("UnlockZone"));

    runner->Invoke("UnlockZone", 0.05f);
    runner->CancelInvoke("UnlockZone");
    Step(10);
    EXPECT_EQ(runner->unlocks, 1);
}

TEST_F(RoutineTest, InvokeOnDestroyedComponentNeverRuns) {
    runner->Invoke("UnlockZone", 0.05f);
    Weak<Runner> weak(runner);
    scene.Destroy(runner->node());
    Step(10);
    EXPECT_FALSE(weak);
    EXPECT_EQ(scene.SecondsUntilNextWake(), std::nullopt);
    // Ten frames run well past the 0.05 s delay. The pending call has to vanish with its
    // component, not come due and be logged as undeliverable.
    EXPECT_FALSE(Log::Contains("Trying to Invoke method: UnlockZone couldn't be called."));
}

TEST_F(RoutineTest, ReportsWhatIsPendingForTheIdleLoop) {
    EXPECT_FALSE(scene.WantsNextFrame());
    EXPECT_EQ(scene.SecondsUntilNextWake(), std::nullopt);
    runner->StartRoutine(runner->Steps());
    ASSERT_TRUE(scene.SecondsUntilNextWake());
    // No frame has run since the start, so the whole wait is still ahead.
    EXPECT_NEAR(*scene.SecondsUntilNextWake(), 0.1f, 1e-4);
    EXPECT_TRUE(scene.HasPendingWorkUnder(runner->node()));
    // Pending work is judged by subtree: a sibling of the runner's node has none, although the
    // scene as a whole does.
    EXPECT_FALSE(scene.HasPendingWorkUnder(root->CreateChild("Elsewhere")));
}
