#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "common/Enums.h"
#include "motion/TweenHandle.h"
#include "platform/Component.h"
#include "platform/Weak.h"

namespace engine {
class GroupFader;
class Node;
}  // namespace engine

namespace klondike {

// An easing function (start, end, value); one shared function per easing kind.
using AnimationDelegate = float (*)(float start, float end, float value);

// The one animator that runs every tween of the game. Each tween is a routine
// owned by this component: removing the animator's node ends all of them
// silently. A tween without delay takes its first step inside the Run… call.
class TweenAnimator : public engine::Component {
public:
    using Callback = std::function<void()>;

    // The animator every caller uses; set in Awake.
    static inline TweenAnimator* instance = nullptr;

    // The easing of every tween, read when each tween begins.
    Enums::LerpType animationMethod = Enums::LerpType::hermite;
    // Shake amplitude in scene units along world x (cards are about 128 wide).
    float shakePower = 8.0f;
    // Shake angular speed in radians per second: about ten swings a second.
    float shakeSpeed = 60.0f;

    void Awake() override;
    void OnDestroy() override;

    // Moves the node's world position (local if isLocal) to `to`; z changes only at the end.
    TweenHandle RunMoveAnimation(engine::Node* target, glm::vec3 to, float animTime, float delay = 0.0f,
                                 Callback onComplete = {}, Callback onUpdate = {}, bool isLocal = false);
    // Turns the node's world rotation to the Euler angles `to` (degrees), each angle eased on its own.
    TweenHandle RunRotationAnimation(engine::Node* target, glm::vec3 to, float animTime, float delay = 0.0f,
                                     Callback onComplete = {}, Callback onUpdate = {});
    // Changes the node's local scale to `to`.
    TweenHandle RunScaleAnimation(engine::Node* target, glm::vec3 to, float animTime, float delay = 0.0f,
                                  Callback onComplete = {}, Callback onUpdate = {});
    // Changes the fader's alpha to `to`.
    TweenHandle RunFadeAnimation(engine::GroupFader* target, float to, float animTime, float delay = 0.0f,
                                 Callback onComplete = {}, Callback onUpdate = {});
    // Calls onComplete after animTime seconds of scaled time, never inside this call.
    TweenHandle RunTimer(float animTime, Callback onComplete = {});
    // Shakes the node along world x for animTime seconds, then puts it back exactly.
    TweenHandle RunShakeAnimation(engine::Node* target, float animTime, Callback onComplete = {});
    // Stops the tween where its last step left it; calls no callback. Null or ended: no effect.
    void Kill(TweenHandle handle);

    // The easing function for animationMethod (Lerp for an unknown kind).
    AnimationDelegate GetAnimationMethod() const;

private:
    enum class TweenProperty { position, localPosition, rotation, scale, alpha };

    // The state of one move, rotation, scale or fade tween. The target is held
    // weakly: a node destroyed mid-tween ends the tween without a callback.
    struct EasedTween {
        TweenProperty property = TweenProperty::position;
        engine::Weak<engine::Node> node;
        engine::Weak<engine::GroupFader> fader;
        glm::vec3 to{0.0f};
        float animTime = 0.0f;
        float delay = 0.0f;
        Callback onComplete, onUpdate;
    };

    TweenHandle Launch(engine::Routine routine);

    // The routines behind the Run… operations.
    engine::Routine MoveAnimation(EasedTween tween) { return EasedAnimation(std::move(tween)); }
    engine::Routine RotationAnimation(EasedTween tween) { return EasedAnimation(std::move(tween)); }
    engine::Routine ScaleAnimation(EasedTween tween) { return EasedAnimation(std::move(tween)); }
    engine::Routine FadeAnimation(EasedTween tween) { return EasedAnimation(std::move(tween)); }
    engine::Routine EasedAnimation(EasedTween tween);
    engine::Routine DelayAnimation(float animTime, Callback onComplete);
    engine::Routine ShakeAnimation(engine::Weak<engine::Node> target, float animTime, Callback onComplete);

    static bool TargetAlive(const EasedTween& tween);
    static glm::vec3 Read(const EasedTween& tween);
    static void Write(const EasedTween& tween, glm::vec3 value);
    static glm::vec3 Ease(AnimationDelegate ease, const EasedTween& tween, glm::vec3 from, float t);
};

}  // namespace klondike
