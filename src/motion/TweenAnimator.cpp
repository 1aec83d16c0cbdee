/*
 * Runs moves, rotations, scalings, fades, timers and shakes as routines on one component. The Run…
 * calls turn a request into a routine and pass it to Launch, whose handle Kill accepts. The four
 * property tweens share EasedAnimation, which reads the start value once the delay is over, then
 * blends through Ease and stores through Write frame by frame. Timers and shakes have routines of
 * their own. Callers reach the animator through instance, so Awake must have run first.
 */
#include "motion/TweenAnimator.h"

#include <cmath>

#include "motion/Mathfx.h"
#include "platform/GroupFader.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Time.h"

namespace klondike {

using engine::Node;

void TweenAnimator::Awake() { instance = this; }

void TweenAnimator::OnDestroy() {
    // An animator that has already been replaced must not clear the pointer to its successor.
    if (instance == this) instance = nullptr;
}

AnimationDelegate TweenAnimator::GetAnimationMethod() const {
    switch (animationMethod) {
        case Enums::LerpType::hermite: return &Mathfx::Hermite;
        case Enums::LerpType::sinerp: return &Mathfx::Sinerp;
        case Enums::LerpType::coserp: return &Mathfx::Coserp;
        case Enums::LerpType::berp: return &Mathfx::Berp;
        case Enums::LerpType::clerp: return &Mathfx::Clerp;
        case Enums::LerpType::lerp: return &Mathfx::Lerp;
    }
    // Catches a value that none of the cases names, so the routine always gets a function it can
    // call.
    return &Mathfx::Lerp;
}

// ---------------------------------------------------------------- starting

TweenHandle TweenAnimator::RunMoveAnimation(Node* target, glm::vec3 to, float animTime, float delay,
                                            Callback onComplete, Callback onUpdate, bool isLocal) {
    // With a null target neither callback ever runs; the null handle is the caller's only sign
    // that nothing was started.
    if (!target) {
        engine::Log::Error("TweenAnimator: move without a target");
        return {};
    }
    // The property picks both the getter and the setter, so `to` must be given in the space that
    // isLocal selects.
    auto property = isLocal ? TweenProperty::localPosition : TweenProperty::position;
    return Launch(MoveAnimation({property, target, nullptr, to, animTime, delay, std::move(onComplete),
                                std::move(onUpdate)}));
}

TweenHandle TweenAnimator::RunRotationAnimation(Node* target, glm::vec3 to, float animTime, float delay,
                                                Callback onComplete, Callback onUpdate) {
    if (!target) {
        engine::Log::Error("TweenAnimator: rotation without a target");
        return {};
    }
    return Launch(RotationAnimation({TweenProperty::rotation, target, nullptr, to, animTime, delay,
                                    std::move(onComplete), std::move(onUpdate)}));
}

TweenHandle TweenAnimator::RunScaleAnimation(Node* target, glm::vec3 to, float animTime, float delay,
                                             Callback onComplete, Callback onUpdate) {
    if (!target) {
        engine::Log::Error("TweenAnimator: scale without a target");
        return {};
    }
    return Launch(ScaleAnimation({TweenProperty::scale, target, nullptr, to, animTime, delay,
                                 std::move(onComplete), std::move(onUpdate)}));
}

TweenHandle TweenAnimator::RunFadeAnimation(engine::GroupFader* target, float to, float animTime, float delay,
                                            Callback onComplete, Callback onUpdate) {
    if (!target) {
        engine::Log::Error("TweenAnimator: fade without a target");
        return {};
    }
    // Alpha travels in x of a vector so that a fade can share the routine of the other tweens;
    // Write ignores y and z.
    return Launch(FadeAnimation({TweenProperty::alpha, nullptr, target, glm::vec3(to, 0.0f, 0.0f), animTime,
                                delay, std::move(onComplete), std::move(onUpdate)}));
}

TweenHandle TweenAnimator::RunTimer(float animTime, Callback onComplete) {
    return Launch(DelayAnimation(animTime, std::move(onComplete)));
}

TweenHandle TweenAnimator::RunShakeAnimation(Node* target, float animTime, Callback onComplete) {
    if (!target) {
        engine::Log::Error("TweenAnimator: shake without a target");
        return {};
    }
    return Launch(ShakeAnimation(target, animTime, std::move(onComplete)));
}

void TweenAnimator::Kill(TweenHandle handle) {
    if (handle) StopRoutine(handle.routine);
}

// Without a delay the routine starts running before the handle is returned. onUpdate can therefore
// run while the caller has no handle yet, and with an animTime of 0 so can onComplete.
TweenHandle TweenAnimator::Launch(engine::Routine routine) { return TweenHandle{StartRoutine(std::move(routine))}; }

// ---------------------------------------------------------------- routines

// The test comes before the step, so the first step falls in the frame that
// captured `from` (inside the Run… call without delay), and the snap to `to`
// comes one frame after the step that used up the remaining time.
engine::Routine TweenAnimator::EasedAnimation(EasedTween tween) {
    if (tween.delay > 0.0f) co_await engine::Wait(tween.delay);
    // The target may have been destroyed during the delay, and Read needs a live one.
    if (!TargetAlive(tween)) co_return;
    // Easing and start value are fixed here, after the delay: a delayed tween starts from wherever
    // the target is by then, and a later change of animationMethod does not touch a running tween.
    const AnimationDelegate ease = GetAnimationMethod();
    const glm::vec3 from = Read(tween);
    float remaining = tween.animTime;
    // With animTime 0.5 and frames of 0.25 s, the steps use t = 0.5 and t = 0, and the next frame
    // leaves the loop. An animTime of 0 skips the loop, so the division by it is never reached.
    while (remaining > 0.0f) {
        remaining -= engine::Time::deltaTime;
        Write(tween, Ease(ease, tween, from, remaining / tween.animTime));
        if (tween.onUpdate) tween.onUpdate();
        co_await engine::NextFrame();
        // Other code ran while the routine was suspended and may have destroyed the target, so
        // this test must come before the next Write.
        if (!TargetAlive(tween)) co_return;
    }
    // The end value is stored before onComplete, so the callback finds the target in place and can
    // start the next tween from there.
    Write(tween, tween.to);
    if (tween.onComplete) tween.onComplete();
}

// The wait is made even for a time of 0, so onComplete never runs inside RunTimer.
engine::Routine TweenAnimator::DelayAnimation(float animTime, Callback onComplete) {
    co_await engine::Wait(animTime);
    if (onComplete) onComplete();
}

engine::Routine TweenAnimator::ShakeAnimation(engine::Weak<Node> target, float animTime, Callback onComplete) {
    const glm::vec3 from = target->position();
    float elapsed = 0.0f;
    while (elapsed < animTime) {
        elapsed += engine::Time::deltaTime;
        // The offset is added to `from`, not to the current position, so steps do not add up, and
        // a move made by other code during the shake is overwritten. With the default settings,
        // 0.025 s gives an angle of 1.5 rad and an offset of about 8 * 0.997 = 7.98.
        target->SetPosition(from + glm::vec3(1.0f, 0.0f, 0.0f) * (shakePower * std::sin(elapsed * shakeSpeed)));
        co_await engine::NextFrame();
        if (!target) co_return;
    }
    target->SetPosition(from);
    if (onComplete) onComplete();
}

// ---------------------------------------------------------------- the eased property

bool TweenAnimator::TargetAlive(const EasedTween& tween) {
    // Just one of the two weak pointers is set, depending on the property; the other is null for
    // the whole tween and says nothing about the target.
    return tween.property == TweenProperty::alpha ? bool(tween.fader) : bool(tween.node);
}

// Needs a live target: the pointers are used unchecked, so TargetAlive must have passed since the
// routine last resumed. The same holds for Write.
glm::vec3 TweenAnimator::Read(const EasedTween& tween) {
    switch (tween.property) {
        case TweenProperty::position: return tween.node->position();
        case TweenProperty::localPosition: return tween.node->localPosition();
        case TweenProperty::rotation: return tween.node->eulerAngles();
        case TweenProperty::scale: return tween.node->localScale();
        case TweenProperty::alpha: return glm::vec3(tween.fader->alpha(), 0.0f, 0.0f);
    }
    return glm::vec3(0.0f);
}

void TweenAnimator::Write(const EasedTween& tween, glm::vec3 value) {
    switch (tween.property) {
        case TweenProperty::position: tween.node->SetPosition(value); break;
        case TweenProperty::localPosition: tween.node->SetLocalPosition(value); break;
        case TweenProperty::rotation: tween.node->SetEulerAngles(value); break;
        case TweenProperty::scale: tween.node->SetLocalScale(value); break;
        case TweenProperty::alpha: tween.fader->SetAlpha(value.x); break;
    }
}

// `to` goes in as the easing's start and `from` as its end, so t = 1 (the
// beginning) gives `from` and t = 0 gives `to`. A move keeps its z until the snap.
glm::vec3 TweenAnimator::Ease(AnimationDelegate ease, const EasedTween& tween, glm::vec3 from, float t) {
    // With linear easing, from.x = 100, to.x = 300 and t = 0.25 (a quarter of the time left), x is
    // 300 + (100 - 300) * 0.25 = 250.
    const glm::vec3& to = tween.to;
    switch (tween.property) {
        case TweenProperty::position:
        case TweenProperty::localPosition: return {ease(to.x, from.x, t), ease(to.y, from.y, t), from.z};
        case TweenProperty::alpha: return {ease(to.x, from.x, t), 0.0f, 0.0f};
        case TweenProperty::rotation:
        case TweenProperty::scale: break;
    }
    // Rotation and scale ease all three axes. Angles are plain numbers here: eased linearly, a
    // turn from 350 to 10 degrees goes back through 180 instead of forward by 20.
    return {ease(to.x, from.x, t), ease(to.y, from.y, t), ease(to.z, from.z, t)};
}

}  // namespace klondike
