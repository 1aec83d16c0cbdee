#include "motion/AnimationQueueController.h"

#include <algorithm>
#include <utility>

namespace klondike {

void AnimationQueueController::Awake() { ResetState(); }

void AnimationQueueController::ResetState() {
    animationStatus = AnimationStatus::none;
    cardsInMove = 0;
    lastRunAnimation.clear();
    actionQueue = {};
}

void AnimationQueueController::AddActionToQueue(NamedAction action) {
    if (animationStatus != AnimationStatus::none || cardsInMove > 0) {
        actionQueue.push_back(std::move(action));
        return;
    }
    cardsInMove = 0;
    lastRunAnimation = action.name;
    if (action.run) action.run();
}

void AnimationQueueController::AddActionToQueue(std::string name, std::function<void()> action) {
    AddActionToQueue(NamedAction{std::move(name), std::move(action)});
}

void AnimationQueueController::SetAnimationStatus(AnimationStatus status) { animationStatus = status; }

void AnimationQueueController::CastNextAnimation() {
    animationStatus = AnimationStatus::none;
    lastRunAnimation.clear();
    // Counted cards still in flight or turning (a drag's return, an uncovered
    // card) hold what waits: the request would run beside them and could
    // replace the callback their end is counted by. The last one's
    // FinishCardMoving starts it.
    if (cardsInMove > 0 || actionQueue.empty()) return;
    // Taken off the queue before it runs: the action may end at once (calling
    // back in here) or reset the queue, and must not find itself still waiting.
    NamedAction next = std::move(actionQueue.front());
    actionQueue.pop_front();
    lastRunAnimation = next.name;
    if (next.run) next.run();
}

void AnimationQueueController::AddMovingCard() { ++cardsInMove; }

void AnimationQueueController::FinishCardMoving() {
    --cardsInMove;
    if (cardsInMove > 0) return;
    cardsInMove = 0;
    // A drag's counted flight or turn may end while a draw, an undo or a hint
    // runs; those end through their own completion, which starts the next
    // request. Ending them here would start it in the middle of their work.
    if (IsCurrentActionSelfEnding()) return;
    CastNextAnimation();
}

bool AnimationQueueController::IsCurrentActionSelfEnding() const {
    return lastRunAnimation == "GetCard" || lastRunAnimation == "Undo" || lastRunAnimation == "OnHint";
}

bool AnimationQueueController::IsCurrentActionUndoOrGetCard() const {
    return lastRunAnimation == "GetCard" || lastRunAnimation == "Undo";
}

bool AnimationQueueController::IsWaiting(const std::string& name) const {
    return std::any_of(actionQueue.begin(), actionQueue.end(),
                       [&name](const NamedAction& action) { return action.name == name; });
}

bool AnimationQueueController::IsBusy() const { return animationStatus == AnimationStatus::inProgress; }

const std::string& AnimationQueueController::GetFirstActionName() const { return lastRunAnimation; }

bool AnimationQueueController::IsIdle() const {
    return animationStatus == AnimationStatus::none && cardsInMove <= 0;
}

}  // namespace klondike
