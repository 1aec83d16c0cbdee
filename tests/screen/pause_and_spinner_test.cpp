/*
 * Covers two small pieces: the relay that passes an application pause on to registered callbacks,
 * and the pair of spinners that turn in opposite directions. The callbacks are kept in static
 * storage, so their fixture empties the list around each test. The spinner test sets its own frame
 * length so that the angles come out as round numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Node.h"
#include "screen/ApplicationPauseWatcher.h"
#include "screen/RotationAnimation.h"
#include "support/SceneFixture.h"

using klondike::ApplicationPauseWatcher;
using klondike::RotationAnimation;

namespace {

class PauseWatcherTest : public ::testing::Test {
protected:
    // The callbacks capture a test's locals by reference; one left registered would write to dead
    // variables when a later test sends a pause.
    PauseWatcherTest() { ApplicationPauseWatcher::Clear(); }
    ~PauseWatcherTest() override { ApplicationPauseWatcher::Clear(); }
};

TEST_F(PauseWatcherTest, APauseCallsEveryRegisteredCallbackInOrderAndAResumeCallsNone) {
    std::vector<std::string> calls;
    ApplicationPauseWatcher::RegisterOnAppPauseCB([&] { calls.push_back("a"); });
    int b = ApplicationPauseWatcher::RegisterOnAppPauseCB([&] { calls.push_back("b"); });
    ApplicationPauseWatcher::RegisterOnAppPauseCB([&] { calls.push_back("c"); });

    ApplicationPauseWatcher::OnApplicationPause(false);
    EXPECT_TRUE(calls.empty());
    ApplicationPauseWatcher::OnApplicationPause(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));

    calls.clear();
    // Taking out the middle callback shows that the id returned at registration picks the right
    // one and that the others keep their order.
    ApplicationPauseWatcher::UnregisterOnAppPauseCB(b);
    ApplicationPauseWatcher::OnApplicationPause(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(PauseWatcherTest, ACallbackMayUnregisterItselfWhileThePauseIsRelayed) {
    int calls = 0;
    // Declared ahead of the lambda, which captures it by reference: the id is assigned after
    // registration returns and read when the pause arrives.
    int self = 0;
    self = ApplicationPauseWatcher::RegisterOnAppPauseCB([&] {
        ++calls;
        ApplicationPauseWatcher::UnregisterOnAppPauseCB(self);
    });
    ApplicationPauseWatcher::RegisterOnAppPauseCB([&] { ++calls; });
    ApplicationPauseWatcher::OnApplicationPause(true);
    // Removing an entry during the relay must not skip the next one, so both ran. The second pause
    // reaches one callback and brings the count to 3.
    EXPECT_EQ(calls, 2);
    ApplicationPauseWatcher::OnApplicationPause(true);
    EXPECT_EQ(calls, 3);
}

class SpinnerTest : public SceneFixture {};

TEST_F(SpinnerTest, SpinnersTurnBySpeedTimesFrameTimeAndStopWhenHidden) {
    clock.SetStep(0.05);
    engine::Node* cw = root->CreateChild("ClockWise");
    engine::Node* acw = root->CreateChild("AntiClockWise");
    engine::Node* holder = root->CreateChild("Spinner");
    // Hidden while it is being wired, so the step taken on enabling finds both nodes and the speed
    // set.
    holder->SetActive(false);
    auto* spin = holder->AddComponent<RotationAnimation>();
    spin->ClockWise = cw;
    spin->AntiClockWise = acw;
    spin->speed = 100;
    Step();
    holder->SetActive(true);
    Step(4);
    // 100 degrees a second in frames of 0.05 s: 5 degrees a frame.
    float turned = cw->localEulerAngles().z;
    // One step on showing and four frames make five steps of 5 degrees.
    EXPECT_NEAR(turned, 25.0f, 1e-3f) << "a step when shown, then one a frame";
    // The sum modulo 360 is zero whether the second angle is reported as 335 or as -25.
    EXPECT_NEAR(std::fmod(acw->localEulerAngles().z + turned, 360.0f), 0.0f, 1e-3f) << "the other way";

    holder->SetActive(false);
    float stopped = cw->localEulerAngles().z;
    // Showing it again adds one step, from 25 to 30 degrees; disabled right after, it ignores the
    // three frames.
    holder->SetActive(true);
    spin->SetEnabled(false);
    Step(3);
    EXPECT_NEAR(cw->localEulerAngles().z, stopped + 5.0f, 1e-3f) << "only the step taken on enable";
}

}  // namespace
