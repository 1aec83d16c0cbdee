/*
 * Checks TweenAnimator frame by frame on a manual clock: moves, rotations, scales, fades, shakes
 * and plain delays. An eased tween without a delay takes its first step inside the starting call,
 * then one step a frame, and snaps to its target a frame after its time has run out. The easing is
 * called with the target as start and the captured start value as end, so its fraction is the time
 * remaining and falls towards 0. Other tests cover killing tweens, destroyed targets or animators,
 * and the shared instance that Timer relies on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "motion/Mathfx.h"
#include "motion/Timer.h"
#include "motion/TweenAnimator.h"
#include "platform/GroupFader.h"
#include "support/SceneFixture.h"

using engine::Node;
using klondike::Enums;
using klondike::Mathfx;
using klondike::Timer;
using klondike::TweenAnimator;
using klondike::TweenHandle;
using LerpType = klondike::Enums::LerpType;

namespace {

// Compares each component with an absolute tolerance, so a failure names the axis that is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// Frames of 1/16 s keep every remaining time and fraction exact in floats.
constexpr float kStep = 0.0625f;

// Each test gets a scene with one animator and one card. The callbacks count their calls instead
// of setting a flag, which also exposes a completion that fires twice.
class TweenAnimatorTest : public SceneFixture {
protected:
    TweenAnimatorTest() {
        clock.SetStep(kStep);
        animator = root->CreateChild("Animator")->AddComponent<TweenAnimator>();
        // Linear easing keeps the expected positions easy to work out; tests about other easings
        // set this field before they start a tween.
        animator->animationMethod = LerpType::lerp;
        card = root->CreateChild("Card");
        // Tweens start in a running game, where deltaTime holds the last frame's time.
        Step();
    }

    std::function<void()> Completes() {
        return [this] { ++completed; };
    }
    std::function<void()> Updates() {
        return [this] { ++updated; };
    }

    TweenAnimator* animator = nullptr;
    Node* card = nullptr;
    int completed = 0;
    int updated = 0;
};

// ---------------------------------------------------------------- the shared instance

TEST_F(TweenAnimatorTest, InstanceIsTheLatestAnimatorUntilItIsDestroyed) {
    EXPECT_EQ(TweenAnimator::instance, animator);
    Node* secondNode = root->CreateChild("Second");
    auto* second = secondNode->AddComponent<TweenAnimator>();
    EXPECT_EQ(TweenAnimator::instance, second);

    scene.Destroy(animator->node());  // not the registered one: instance stays
    Step();
    EXPECT_EQ(TweenAnimator::instance, second);

    // Once the registered animator is gone, the pointer is null rather than dangling.
    scene.Destroy(secondNode);
    Step();
    EXPECT_EQ(TweenAnimator::instance, nullptr);
}

// The choice is a plain function pointer, so it can be compared directly. A value outside the
// enumeration, such as 42, falls back to Lerp.
TEST_F(TweenAnimatorTest, AnimationMethodPicksTheEasingFunction) {
    struct Case {
        LerpType type;
        klondike::AnimationDelegate expected;
    };
    const std::vector<Case> cases = {
        {LerpType::hermite, &Mathfx::Hermite}, {LerpType::sinerp, &Mathfx::Sinerp},
        {LerpType::coserp, &Mathfx::Coserp},   {LerpType::berp, &Mathfx::Berp},
        {LerpType::clerp, &Mathfx::Clerp},     {LerpType::lerp, &Mathfx::Lerp},
        {static_cast<LerpType>(42), &Mathfx::Lerp},
    };
    for (const auto& c : cases) {
        animator->animationMethod = c.type;
        EXPECT_EQ(animator->GetAnimationMethod(), c.expected) << "LerpType " << int(c.type);
    }
}

// ---------------------------------------------------------------- eased tween timing

TEST_F(TweenAnimatorTest, ZeroOrNegativeDurationSnapsAndCompletesInsideTheCall) {
    // The fader sits on the same card as the transform tweens, so one reset at the top of the loop
    // serves all four kinds.
    auto* fader = card->AddComponent<engine::GroupFader>();
    using Run = std::function<void(float animTime)>;
    struct Case {
        std::string label;
        Run run;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"move", [&](float d) { animator->RunMoveAnimation(card, {5, 6, 7}, d, 0, Completes(), Updates()); },
         [&] { ExpectNear(card->position(), {5, 6, 7}); }},
        {"rotation",
         [&](float d) { animator->RunRotationAnimation(card, {0, 90, 0}, d, 0, Completes(), Updates()); },
         [&] { ExpectNear(card->eulerAngles(), {0, 90, 0}); }},
        {"scale", [&](float d) { animator->RunScaleAnimation(card, {2, 3, 4}, d, 0, Completes(), Updates()); },
         [&] { ExpectNear(card->localScale(), {2, 3, 4}); }},
        {"fade", [&](float d) { animator->RunFadeAnimation(fader, 0.25f, d, 0, Completes(), Updates()); },
         [&] { EXPECT_FLOAT_EQ(fader->alpha(), 0.25f); }},
    };
    for (float duration : {0.0f, -1.0f}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label + " of " + std::to_string(duration) + " s");
            // Puts back the starting values, because the round with 0 s leaves each property at
            // its target and the round with -1 s would pass without doing anything.
            card->SetPosition({0, 0, 0});
            card->SetEulerAngles({0, 0, 0});
            card->SetLocalScale({1, 1, 1});
            fader->SetAlpha(1.0f);
            completed = updated = 0;
            c.run(duration);
            c.check();
            EXPECT_EQ(completed, 1);
            // A snap is not a step, so only the completion is called.
            EXPECT_EQ(updated, 0);
            // Further frames show that no routine is left behind to complete a second time.
            Step(3);
            EXPECT_EQ(completed, 1);
        }
    }
}

// The target's z differs from the card's, which shows that only x and y are eased: z holds its
// start value of 5 through the last step and jumps to -3 with the final snap.
TEST_F(TweenAnimatorTest, MoveStepsInsideTheCallKeepsZAndSnapsAFrameAfterTimeRunsOut) {
    card->SetPosition({0, 0, 5});
    const glm::vec3 to{64, 32, -3};
    animator->RunMoveAnimation(card, to, 4 * kStep, 0, Completes(), Updates());

    // Remaining fraction t after each step: 0.75 (inside the call), 0.5, 0.25, 0.
    ExpectNear(card->position(), {16, 8, 5});
    EXPECT_EQ(updated, 1);
    Step();
    ExpectNear(card->position(), {32, 16, 5});
    Step();
    ExpectNear(card->position(), {48, 24, 5});
    Step();
    ExpectNear(card->position(), {64, 32, 5});  // x and y arrived, z still the start's
    EXPECT_EQ(updated, 4);
    EXPECT_EQ(completed, 0);

    // The fourth step used up the time but did not end the tween. This frame finds no time left,
    // sets the exact target and completes, without another update call.
    Step();
    EXPECT_EQ(card->position(), to);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updated, 4);
    Step(2);
    EXPECT_EQ(completed, 1);
}

// A duration that is no multiple of the frame time overshoots: the last step runs with -0.025 s
// left of 0.1 s, so t = -0.25. Lerp then gives 100 + (0 - 100) * -0.25 = 125, and Hermite's weight
// of 0.0625 * 3.5 gives 78.125.
TEST_F(TweenAnimatorTest, LastStepHandsTheEasingANegativeFraction) {
    struct Case {
        LerpType type;
        float lastStepX;  // from 0 towards 100; the last step has t = -0.25
    };
    const std::vector<Case> cases = {
        {LerpType::lerp, 125.0f}, {LerpType::clerp, 125.0f}, {LerpType::sinerp, 100.0f}, {LerpType::berp, 100.0f},
        {LerpType::hermite, 100.0f - 100.0f * 0.0625f * 3.5f},
        {LerpType::coserp, 100.0f - 100.0f * (1.0f - std::cos(-0.25f * Mathfx::PI * 0.5f))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Enums::Name(c.type)));
        animator->animationMethod = c.type;
        card->SetPosition({0, 0, 0});
        completed = 0;
        // 0.1 s in steps of 0.0625: remaining 0.0375, then -0.025.
        animator->RunMoveAnimation(card, {100, 0, 0}, 0.1f, 0, Completes());
        Step();
        EXPECT_NEAR(card->position().x, c.lastStepX, 1e-3f);
        EXPECT_EQ(completed, 0);
        // The snap of the next frame removes the error of the last step, whichever easing was
        // used, so the position can be compared exactly.
        Step();
        EXPECT_EQ(card->position().x, 100.0f);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenAnimatorTest, StartValueIsReadWhenTheDelayEnds) {
    card->SetPosition({0, 0, 0});
    // The card already stands on the target when the call is made. A start value read now would
    // give a tween from 0 to 0, and the card would jump home when the delay ended.
    animator->RunMoveAnimation(card, {0, 0, 0}, 4 * kStep, 2 * kStep, Completes(), Updates());
    EXPECT_EQ(updated, 0);

    card->SetPosition({80, 40, 0});  // moved by someone else during the delay
    Step();
    ExpectNear(card->position(), {80, 40, 0});
    EXPECT_EQ(updated, 0);

    Step();  // the delay is over: capture and first step in the same frame
    // The captured start is (80, 40) and three quarters of the time remain, so the card is three
    // quarters of the way out from the target 0.
    ExpectNear(card->position(), {60, 30, 0});
    EXPECT_EQ(updated, 1);
    // The fraction goes 0.5, 0.25, 0 in these three frames; the snap and the completion need a
    // fourth.
    Step(3);
    EXPECT_EQ(completed, 0);
    Step();
    EXPECT_EQ(card->position(), glm::vec3(0));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenAnimatorTest, MoveWorksInLocalOrWorldSpace) {
    Node* parent = root->CreateChild("Parent");
    parent->SetPosition({100, 200, 0});
    Node* child = parent->CreateChild("Child");
    struct Case {
        bool isLocal;
        glm::vec3 local, world;
    };
    // The same target is read in two spaces. The parent is neither turned nor scaled, so the two
    // differ by its offset alone: a world target of (10, 20) is (10 - 100, 20 - 200) = (-90, -180)
    // in local terms.
    for (const Case& c : {Case{true, {10, 20, 1}, {110, 220, 1}}, Case{false, {-90, -180, 1}, {10, 20, 1}}}) {
        SCOPED_TRACE(c.isLocal ? "local" : "world");
        child->SetLocalPosition({0, 0, 0});
        // Empty callbacks are allowed, and the tween must skip them.
        animator->RunMoveAnimation(child, {10, 20, 1}, 2 * kStep, 0, {}, {}, c.isLocal);
        Step(2);
        ExpectNear(child->localPosition(), c.local);
        ExpectNear(child->position(), c.world);
    }
}

TEST_F(TweenAnimatorTest, RotationTurnsTheWorldRotationAboutY) {
    animator->RunRotationAnimation(card, {0, 90, 0}, 4 * kStep, 0, Completes());
    Step();  // t = 0.5
    ExpectNear(card->eulerAngles(), {0, 45, 0});
    Step(3);
    EXPECT_EQ(completed, 1);
    glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(card->rotation(), expected)), 1.0f, 1e-5f);
}

// The parent is already turned by 30 degrees, so a world angle of 90 leaves 60 for the child's own
// rotation. Treating the target as local would give a world angle of 120.
TEST_F(TweenAnimatorTest, RotationTargetIsInWorldSpace) {
    Node* parent = root->CreateChild("Turned");
    parent->SetEulerAngles({0, 0, 30});
    Node* child = parent->CreateChild("Child");
    animator->RunRotationAnimation(child, {0, 0, 90}, 0);
    ExpectNear(child->eulerAngles(), {0, 0, 90});
    ExpectNear(child->localEulerAngles(), {0, 0, 60});
}

// From 350 to 10 the angles are eased separately, so every kind but Clerp
// takes the long way round through 180.
TEST_F(TweenAnimatorTest, RotationFrom350To10GoesTheShortWayOnlyWithClerp) {
    for (LerpType type : {LerpType::hermite, LerpType::sinerp, LerpType::coserp, LerpType::berp, LerpType::clerp,
                          LerpType::lerp}) {
        SCOPED_TRACE(std::string(Enums::Name(type)));
        animator->animationMethod = type;
        // The previous easing left the card at 10 degrees, so the start has to be set again for
        // each one.
        card->SetEulerAngles({0, 350, 0});
        completed = 0;
        std::vector<float> path;
        animator->RunRotationAnimation(card, {0, 10, 0}, 8 * kStep, 0, Completes(),
                                       [&] { path.push_back(card->eulerAngles().y); });
        Step(8);
        ASSERT_EQ(completed, 1);
        ExpectNear(card->eulerAngles(), {0, 10, 0});
        bool crossedTheBack = false;
        // Collects the whole path, because the end angle is the same for both ways round. Halfway,
        // Lerp passes through 180, while Clerp is at the zero crossing.
        for (float y : path) crossedTheBack = crossedTheBack || (y > 90.0f && y < 270.0f);
        bool stayedNearZero = true;
        // The margin of half a degree on either side leaves room for rounding in the angles read
        // back from the rotation.
        for (float y : path) stayedNearZero = stayedNearZero && (y <= 10.5f || y >= 349.5f);
        EXPECT_EQ(crossedTheBack, type != LerpType::clerp);
        EXPECT_EQ(stayedNearZero, type == LerpType::clerp);
    }
}

// Both tweens run side by side on one node, each with its own time and completion. Unlike a move,
// a scale eases z too: halfway from 1 to 0.5 it is 0.75.
TEST_F(TweenAnimatorTest, ScaleAndFadeEaseTowardsTheirTargets) {
    auto* fader = card->AddComponent<engine::GroupFader>();
    int scaleDone = 0, fadeDone = 0;
    animator->RunScaleAnimation(card, {2, 3, 0.5f}, 2 * kStep, 0, [&] { ++scaleDone; });
    animator->RunFadeAnimation(fader, 0.0f, 2 * kStep, 0, [&] { ++fadeDone; });
    ExpectNear(card->localScale(), {1.5f, 2.0f, 0.75f});
    EXPECT_FLOAT_EQ(fader->alpha(), 0.5f);
    Step(2);
    EXPECT_EQ(card->localScale(), glm::vec3(2, 3, 0.5f));
    EXPECT_EQ(fader->alpha(), 0.0f);
    EXPECT_EQ(scaleDone, 1);
    EXPECT_EQ(fadeDone, 1);
}

TEST_F(TweenAnimatorTest, ChainedTweenStartsInsideTheCompletion) {
    // The first move lasts a single frame, so its only step is taken inside the call and the next
    // frame snaps it.
    animator->RunMoveAnimation(card, {10, 0, 0}, kStep, 0, [&] {
        animator->RunMoveAnimation(card, {10, 20, 0}, 2 * kStep, 0, Completes());
    });
    Step();  // the first snaps; the second takes its first step in the same frame
    // The second move starts from the snapped (10, 0) and has half its time left after its first
    // step, which puts y at 10. Starting it before the snap would capture a stale position.
    ExpectNear(card->position(), {10, 10, 0});
    Step(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(card->position(), glm::vec3(10, 20, 0));
}

// ---------------------------------------------------------------- stopping

TEST_F(TweenAnimatorTest, KillLeavesTheTargetAtTheLastStepAndCallsNothing) {
    // Two steps run before the kill, one inside the call and one in the next frame: x goes 16, 32,
    // and updated ends at 2.
    TweenHandle handle = animator->RunMoveAnimation(card, {64, 0, 0}, 4 * kStep, 0, Completes(), Updates());
    ASSERT_TRUE(handle);
    Step();
    animator->Kill(handle);
    ExpectNear(card->position(), {32, 0, 0});
    Step(6);
    ExpectNear(card->position(), {32, 0, 0});
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(updated, 2);
}

TEST_F(TweenAnimatorTest, KillOfANullOrEndedHandleChangesNothing) {
    // A duration of 0 completes inside the call, so this handle has already ended when it is
    // returned.
    TweenHandle ended = animator->RunMoveAnimation(card, {1, 0, 0}, 0);
    animator->RunMoveAnimation(card, {64, 0, 0}, 4 * kStep, 0, Completes());
    animator->Kill(TweenHandle{});
    // Killing an ended handle, even twice, must not reach the tween that has started since on the
    // same card.
    animator->Kill(ended);
    animator->Kill(ended);
    EXPECT_FALSE(TweenHandle{});
    Step(4);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(card->position(), glm::vec3(64, 0, 0));
}

TEST_F(TweenAnimatorTest, KilledDelayNeverFires) {
    TweenHandle handle = animator->RunTimer(2 * kStep, Completes());
    Step();
    // One of the two frames has passed, so the delay is stopped while it is waiting and the
    // remaining frames find nothing to fire.
    animator->Kill(handle);
    Step(4);
    EXPECT_EQ(completed, 0);
}

// Tweens hold targets that can go away between two frames, so each has to check its target before
// touching it, also when a delay ends. Ending this way is not completing: callers that wait for
// the callback get none.
TEST_F(TweenAnimatorTest, DestroyedTargetEndsItsTweenSilently) {
    auto* fader = root->CreateChild("Faded")->AddComponent<engine::GroupFader>();
    animator->RunMoveAnimation(card, {64, 0, 0}, 4 * kStep, 0, Completes(), Updates());
    animator->RunShakeAnimation(card, 4 * kStep, Completes());
    animator->RunScaleAnimation(card, {2, 2, 2}, 4 * kStep, kStep, Completes());  // still in its delay
    animator->RunFadeAnimation(fader, 0.0f, 4 * kStep, 0, Completes());
    scene.Destroy(card);
    scene.Destroy(fader->node());
    scene.FlushDestroyed();  // gone before the tweens' next step
    Step(8);
    EXPECT_EQ(completed, 0);
    // The one update is the move's first step, taken inside the starting call before the card was
    // destroyed.
    EXPECT_EQ(updated, 1);
    // The routines must really have ended; one that kept waiting for its lost target would still
    // be counted here.
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

// The animator's tweens and delays end with it, even though the card they move still exists. Six
// frames are more than both the move and the timer would have needed.
TEST_F(TweenAnimatorTest, DestroyingTheAnimatorEndsEveryTweenWithoutCallbacks) {
    animator->RunMoveAnimation(card, {64, 0, 0}, 4 * kStep, 0, Completes());
    animator->RunTimer(kStep, Completes());
    scene.Destroy(animator->node());
    scene.FlushDestroyed();
    Step(6);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(TweenAnimator::instance, nullptr);
}

// The duration is 0, which with a real target would complete inside the call. A missing target
// wins over that: no callback runs, and the returned handle is null.
TEST_F(TweenAnimatorTest, NullTargetIsLoggedAndStartsNothing) {
    TweenHandle handle = animator->RunMoveAnimation(nullptr, {1, 1, 1}, 0, 0, Completes());
    EXPECT_FALSE(handle);
    EXPECT_FALSE(animator->RunFadeAnimation(nullptr, 0.0f, 0, 0, Completes()));
    EXPECT_TRUE(engine::Log::Contains("TweenAnimator: move without a target"));
    EXPECT_EQ(completed, 0);
}

// ---------------------------------------------------------------- delays

TEST_F(TweenAnimatorTest, TimerAlwaysCompletesOnALaterFrame) {
    struct Case {
        float time;
        int framesToFire;
    };
    for (const Case& c : {Case{0.0f, 1}, Case{-1.0f, 1}, Case{kStep, 1}, Case{4 * kStep, 4}}) {
        SCOPED_TRACE(c.time);
        completed = 0;
        animator->RunTimer(c.time, Completes());
        EXPECT_EQ(completed, 0);
        // Stops one frame short of the expected one, which pins the completion to that exact frame
        // and not merely to some frame up to it.
        Step(c.framesToFire - 1);
        EXPECT_EQ(completed, 0);
        Step();
        EXPECT_EQ(completed, 1);
        Step(2);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenAnimatorTest, TimerObjectRunsOnTheSharedAnimator) {
    { Timer(0.0f, Completes()); }  // dropped at once; the delay lives on the animator
    EXPECT_EQ(completed, 0);
    Step();
    EXPECT_EQ(completed, 1);
}

// A Timer finds its animator through the shared instance, so with that null there is nothing to
// run the delay: the callback is dropped and the log says so.
TEST_F(TweenAnimatorTest, TimerWithoutAnAnimatorIsLoggedAndDoesNothing) {
    scene.Destroy(animator->node());
    Step();
    ASSERT_EQ(TweenAnimator::instance, nullptr);
    Timer(0.0f, Completes());
    Step(2);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(engine::Log::Contains("Timer: there is no TweenAnimator"));
}

// Frames until the completion callback runs, counted from the starting call.
TEST_F(TweenAnimatorTest, TimeScaleMakesTweensAndDelaysFaster) {
    struct Case {
        std::string label;
        std::function<void()> start;
        int framesAtNormalSpeed, framesAtOneAndAHalf;
    };
    // 12 frames of 1/16 s at scale 1 are 8 frames at scale 1.5.
    const std::vector<Case> cases = {
        {"move", [&] { animator->RunMoveAnimation(card, {9, 9, 9}, 12 * kStep, 0, Completes()); }, 12, 8},
        {"delayed move", [&] { animator->RunMoveAnimation(card, {9, 9, 9}, 6 * kStep, 6 * kStep, Completes()); },
         12, 8},
        {"timer", [&] { animator->RunTimer(12 * kStep, Completes()); }, 12, 8},
        {"shake", [&] { animator->RunShakeAnimation(card, 12 * kStep, Completes()); }, 12, 8},
    };
    for (const auto& c : cases) {
        for (float scale : {1.0f, 1.5f}) {
            SCOPED_TRACE(c.label + " at scale " + std::to_string(scale));
            engine::Time::timeScale = scale;
            // The starting call uses up one deltaTime itself. Without this frame, that first step
            // at scale 1.5 would still take 0.0625 s off the time instead of 0.09375 s.
            Step();  // deltaTime now holds a frame at this scale
            completed = 0;
            c.start();
            int frames = 0;
            // The limit turns a tween that does not complete into a failed comparison rather than
            // an endless loop.
            while (completed == 0 && frames < 40) {
                Step();
                ++frames;
            }
            EXPECT_EQ(frames, scale == 1.0f ? c.framesAtNormalSpeed : c.framesAtOneAndAHalf);
        }
    }
}

// ---------------------------------------------------------------- shake

TEST_F(TweenAnimatorTest, ShakeSwingsAlongXAndEndsExactlyAtItsStart) {
    // These coordinates have no exact float form, so adding and removing offsets frame by frame
    // would leave a rounding error that the exact comparisons would catch.
    card->SetPosition({100.3f, 50.7f, 2.0f});
    const glm::vec3 start = card->position();
    animator->RunShakeAnimation(card, 4 * kStep, Completes());
    for (int i = 1; i <= 4; ++i) {
        // The offset depends on the time passed, not on the previous offset. The first step is
        // taken inside the starting call, so i = 1 is checked before the first frame.
        float expected = animator->shakePower * std::sin(i * kStep * animator->shakeSpeed);
        SCOPED_TRACE(i);
        EXPECT_NEAR(card->position().x - start.x, expected, 1e-3f);
        EXPECT_EQ(card->position().y, start.y);
        EXPECT_EQ(card->position().z, start.z);
        EXPECT_EQ(completed, 0);
        Step();
    }
    // The frame after the last swing puts back the stored start position and completes.
    EXPECT_EQ(card->position(), start);
    EXPECT_EQ(completed, 1);
}

// Completion comes inside the call, as for the eased tweens, and the card is not swung even once.
TEST_F(TweenAnimatorTest, ShakeOfNoLengthChangesNothingAndCompletesAtOnce) {
    card->SetPosition({3, 4, 5});
    animator->RunShakeAnimation(card, 0.0f, Completes());
    EXPECT_EQ(card->position(), glm::vec3(3, 4, 5));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenAnimatorTest, ShakeOfAnyLengthEndsAtItsStart) {
    for (float length : {0.01f, 0.1f, 0.3337f, 1.0f}) {
        SCOPED_TRACE(length);
        // Most of these lengths do not end on a frame boundary at this rate, so the last swing can
        // stop anywhere in its curve and only the final reset brings the card home.
        clock.SetStep(1.0 / 60.0);
        card->SetPosition({-12.5f, 7.25f, 0.0f});
        const glm::vec3 start = card->position();
        completed = 0;
        animator->RunShakeAnimation(card, length, Completes());
        // The three extra frames cover the fraction cut off by the cast and the closing frame:
        // 0.3337 s is 20.02 frames, which becomes 20 + 3 = 23.
        Step(int(length * 60) + 3);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(card->position(), start);
    }
}

}  // namespace
