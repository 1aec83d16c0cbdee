#pragma once
#include <deque>
#include <functional>
#include <string>

#include "common/Enums.h"
#include "motion/NamedAction.h"
#include "platform/Component.h"

namespace klondike {

// Runs card-moving requests one after another. A request that arrives while
// the table is busy waits here, first in first out, until the running one
// ends through CastNextAnimation (directly or via the last FinishCardMoving).
class AnimationQueueController : public engine::Component {
public:
    // Requests waiting to run, oldest first.
    std::deque<NamedAction> actionQueue;
    // The name of the request running now; empty when none runs.
    std::string lastRunAnimation;
    AnimationStatus animationStatus = AnimationStatus::none;
    // Card animations (moves or flips) whose end is still awaited.
    int cardsInMove = 0;

    void Awake() override;

    // Back to idle; waiting requests are dropped.
    void ResetState();
    // Runs the action now, inside this call, when idle; otherwise queues it.
    void AddActionToQueue(NamedAction action);
    void AddActionToQueue(std::string name, std::function<void()> action);
    void SetAnimationStatus(AnimationStatus status);
    // Ends the running request and starts at most one waiting request, once
    // no counted card animation is in flight.
    void CastNextAnimation();
    void AddMovingCard();
    // One counted card animation ended; the last one ends the request, unless
    // that request ends through its own completion.
    void FinishCardMoving();
    // True while a stock draw or an undo runs (cards on piles may not be dragged then).
    bool IsCurrentActionUndoOrGetCard() const;
    // True while a request that ends through its own completion runs (a
    // draw, an undo, a hint): the card count reaching 0 does not end it.
    bool IsCurrentActionSelfEnding() const;
    // True while a request of that name waits in the queue.
    bool IsWaiting(const std::string& name) const;
    bool IsBusy() const;
    const std::string& GetFirstActionName() const;
    // Status none and no counted card animation in flight.
    bool IsIdle() const;
};

}  // namespace klondike
