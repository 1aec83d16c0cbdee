/*
 * Hands a one-off delay to TweenAnimator::RunTimer; without an animator it logs an error and
 * finishAction never runs.
 */
#include "motion/Timer.h"

#include "motion/TweenAnimator.h"
#include "platform/Log.h"

namespace klondike {

Timer::Timer(float time, std::function<void()> finishAction) {
    if (!TweenAnimator::instance) {
        engine::Log::Error("Timer: there is no TweenAnimator");
        return;
    }
    TweenAnimator::instance->RunTimer(time, std::move(finishAction));
}

}  // namespace klondike
