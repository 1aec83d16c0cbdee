/*
 * Checks how the animation queue serializes requests so that one runs at a time. A request runs
 * inside AddActionToQueue when the queue is idle and waits otherwise. Idle needs both no
 * inProgress status and no counted card still moving. The next request starts from
 * CastNextAnimation, or from FinishCardMoving when the last counted card lands. The tests drive
 * the controller directly, without frames or real cards, and read the order of starts from a list
 * of labels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "motion/AnimationQueueController.h"
#include "support/SceneFixture.h"

using klondike::AnimationQueueController;
using klondike::AnimationStatus;

namespace {

// The helpers build requests that differ in how they end: Busy waits for an outside cast,
// EndsAtOnce casts from within itself, and MovesCards ends when its counted cards have landed.
// Each puts its label in ran first, so ran holds the real order of starts, not the order of
// arrival.
class AnimationQueueControllerTest : public SceneFixture {
protected:
    AnimationQueueController* queue = root->CreateChild("Table")->AddComponent<AnimationQueueController>();
    std::vector<std::string> ran;

    // A request that records itself and then keeps the table busy, as a draw does.
    std::function<void()> Busy(std::string label) {
        return [this, label] {
            ran.push_back(label);
            queue->SetAnimationStatus(AnimationStatus::inProgress);
        };
    }
    // A request that finds nothing to do and ends at once.
    std::function<void()> EndsAtOnce(std::string label) {
        return [this, label] {
            ran.push_back(label);
            // Calls back into the queue while the queue is still running this request, so the next
            // one starts nested inside this call.
            queue->CastNextAnimation();
        };
    }
    // A request that starts `cards` counted card animations.
    std::function<void()> MovesCards(std::string label, int cards) {
        return [this, label, cards] {
            ran.push_back(label);
            for (int i = 0; i < cards; ++i) {
                queue->SetAnimationStatus(AnimationStatus::inProgress);
                queue->AddMovingCard();
            }
        };
    }
    using Names = std::vector<std::string>;
};

TEST_F(AnimationQueueControllerTest, StartsIdle) {
    EXPECT_TRUE(queue->IsIdle());
    EXPECT_FALSE(queue->IsBusy());
    EXPECT_EQ(queue->GetFirstActionName(), "");
    EXPECT_TRUE(queue->actionQueue.empty());
}

// The name must be set before the request is called, because the request may ask which action it
// belongs to. The count is brought from -2 to 0 as part of the start.
TEST_F(AnimationQueueControllerTest, RequestRunsInsideTheCallWhenIdle) {
    queue->cardsInMove = -2;  // a count below zero still reads as idle
    std::string nameSeenInside;
    queue->AddActionToQueue("GetCard", [&] { nameSeenInside = queue->lastRunAnimation; });
    EXPECT_EQ(nameSeenInside, "GetCard");
    EXPECT_EQ(queue->cardsInMove, 0);
    EXPECT_TRUE(queue->actionQueue.empty());
}

TEST_F(AnimationQueueControllerTest, BusyRequestsRunInArrivalOrderOnePerCast) {
    // The first request finds the queue idle and runs at once, which is why only three of the four
    // are left waiting below.
    queue->AddActionToQueue("GetCard", Busy("draw"));
    queue->AddActionToQueue("ClickOnCard", Busy("tap"));
    queue->AddActionToQueue("Undo", Busy("undo"));
    queue->AddActionToQueue("OnHint", Busy("hint"));
    EXPECT_EQ(ran, Names{"draw"});
    EXPECT_EQ(queue->actionQueue.size(), 3u);

    const Names expectedNames{"ClickOnCard", "Undo", "OnHint"};
    for (size_t i = 0; i < expectedNames.size(); ++i) {
        queue->CastNextAnimation();
        // Each cast starts exactly one request: after the first cast (i = 0) two have run, the
        // draw and the tap.
        EXPECT_EQ(ran.size(), i + 2);
        EXPECT_EQ(queue->GetFirstActionName(), expectedNames[i]);
        EXPECT_TRUE(queue->IsBusy());
    }
    EXPECT_EQ(ran, (Names{"draw", "tap", "undo", "hint"}));

    // With nothing left waiting, the cast ends the hint and leaves the queue idle.
    queue->CastNextAnimation();
    EXPECT_TRUE(queue->IsIdle());
    EXPECT_EQ(queue->GetFirstActionName(), "");
}

TEST_F(AnimationQueueControllerTest, RequestsThatEndAtOnceLetTheNextOnesRun) {
    queue->AddActionToQueue("GetCard", Busy("draw"));
    queue->AddActionToQueue("ClickOnCard", EndsAtOnce("tap"));
    queue->AddActionToQueue("Undo", EndsAtOnce("undo"));
    queue->AddActionToQueue("OnHint", Busy("hint"));
    queue->AddActionToQueue("GetCard", Busy("second draw"));

    queue->CastNextAnimation();  // the draw ends; tap and undo end at once and hand on
    EXPECT_EQ(ran, (Names{"draw", "tap", "undo", "hint"}));
    // The nested casts of tap and undo unwind after the hint has started, and must not overwrite
    // its name on the way out. Only the second draw still waits, because the hint keeps the queue
    // busy.
    EXPECT_EQ(queue->GetFirstActionName(), "OnHint");
    EXPECT_EQ(queue->actionQueue.size(), 1u);
}

TEST_F(AnimationQueueControllerTest, CountedCardsKeepTheQueueBusyUntilTheLastLands) {
    queue->AddActionToQueue("ClickOnCard", MovesCards("two cards", 2));
    queue->AddActionToQueue("Undo", Busy("undo"));
    // The count must be reset before the request's body runs; a reset afterwards would wipe out
    // the two cards it has just added.
    EXPECT_EQ(queue->cardsInMove, 2);
    EXPECT_EQ(ran, Names{"two cards"});

    queue->FinishCardMoving();
    EXPECT_EQ(queue->cardsInMove, 1);
    EXPECT_EQ(ran, Names{"two cards"});

    // The count goes from 1 to 0 here, which ends the tap and starts the undo without a separate
    // cast.
    queue->FinishCardMoving();
    EXPECT_EQ(queue->cardsInMove, 0);
    EXPECT_EQ(ran, (Names{"two cards", "undo"}));
    EXPECT_EQ(queue->GetFirstActionName(), "Undo");
}

// IsBusy looks at the status alone, while IsIdle also looks at the count. Code that decides
// whether a request may start now therefore has to ask IsIdle; here the status is clear and the
// tap must still wait.
TEST_F(AnimationQueueControllerTest, CountAloneMakesTheQueueBusy) {
    queue->AddMovingCard();  // a refused drop's return flight, outside the queue
    EXPECT_FALSE(queue->IsBusy());
    EXPECT_FALSE(queue->IsIdle());
    queue->AddActionToQueue("ClickOnCard", Busy("tap"));
    EXPECT_TRUE(ran.empty());
    queue->FinishCardMoving();
    EXPECT_EQ(ran, Names{"tap"});
}

// A landing with no card counted still ends the current animation. The status is set by hand here,
// so no named request is running when the first landing starts the tap; the second landing then
// ends the tap and starts the undo.
TEST_F(AnimationQueueControllerTest, FinishCardMovingClampsAtZeroAndStartsTheNext) {
    queue->SetAnimationStatus(AnimationStatus::inProgress);
    queue->AddActionToQueue("ClickOnCard", Busy("tap"));
    queue->AddActionToQueue("Undo", Busy("undo"));
    ASSERT_EQ(queue->cardsInMove, 0);

    queue->FinishCardMoving();
    EXPECT_EQ(queue->cardsInMove, 0);
    EXPECT_EQ(ran, Names{"tap"});
    queue->FinishCardMoving();
    EXPECT_EQ(queue->cardsInMove, 0);
    EXPECT_EQ(ran, (Names{"tap", "undo"}));
}

// A drag's counted flight may land while a draw, an undo or a hint runs:
// those end through their own completion, and only that starts the next.
TEST_F(AnimationQueueControllerTest, CountedCardsDoNotEndARequestThatEndsItself) {
    for (const char* request : {"GetCard", "Undo", "OnHint"}) {
        SCOPED_TRACE(request);
        ran.clear();
        // The cases share one controller, so the busy status left by the previous request has to
        // go, or this request would wait instead of running.
        queue->ResetState();
        queue->AddActionToQueue(request, Busy(request));
        queue->AddActionToQueue("ClickOnCard", Busy("tap"));
        ASSERT_EQ(ran, Names{request});
        queue->AddMovingCard();  // a drag released meanwhile flies home

        queue->FinishCardMoving();  // and lands
        EXPECT_EQ(queue->cardsInMove, 0);
        // The landing brings the count to 0, yet neither the name nor the status may change.
        // Ending the request here would let the tap start in the middle of it.
        EXPECT_EQ(queue->lastRunAnimation, request);
        EXPECT_TRUE(queue->IsBusy());
        EXPECT_EQ(ran, Names{request});

        queue->CastNextAnimation();  // its own completion
        EXPECT_EQ(ran, (Names{request, "tap"}));
    }
}

// A request that ends while counted cards still move (a drag's return
// released during a draw) leaves the next one waiting for them.
TEST_F(AnimationQueueControllerTest, TheNextRequestWaitsForCountedCards) {
    queue->AddActionToQueue("GetCard", Busy("draw"));
    queue->AddActionToQueue("Undo", Busy("undo"));
    queue->AddMovingCard();
    queue->AddMovingCard();

    // The cast clears the status and the name but starts nothing, since two cards are still
    // counted. The undo stays queued until the count goes 2, 1, 0.
    queue->CastNextAnimation();  // the draw ends
    EXPECT_FALSE(queue->IsBusy());
    EXPECT_FALSE(queue->IsIdle());
    EXPECT_EQ(queue->GetFirstActionName(), "");
    queue->FinishCardMoving();
    EXPECT_EQ(ran, Names{"draw"});
    queue->FinishCardMoving();  // the last counted card: now the undo runs
    EXPECT_EQ(ran, (Names{"draw", "undo"}));
    EXPECT_EQ(queue->GetFirstActionName(), "Undo");
}

TEST_F(AnimationQueueControllerTest, ResetStateDropsWaitingRequests) {
    queue->AddActionToQueue("GetCard", MovesCards("draw", 3));
    queue->AddActionToQueue("ClickOnCard", Busy("old tap"));
    queue->AddActionToQueue("Undo", Busy("old undo"));

    // Clears status, count, name and waiting requests together. A count of 3 left behind would
    // keep the new game's first request waiting.
    queue->ResetState();
    EXPECT_TRUE(queue->IsIdle());
    EXPECT_EQ(queue->cardsInMove, 0);
    EXPECT_EQ(queue->GetFirstActionName(), "");
    EXPECT_TRUE(queue->actionQueue.empty());

    // The old game's cards still land, but what was waiting never runs.
    queue->FinishCardMoving();
    queue->CastNextAnimation();
    queue->AddActionToQueue("OnHint", Busy("new hint"));
    EXPECT_EQ(ran, (Names{"draw", "new hint"}));
}

// The reset happens while the queue is in the middle of a cast. That cast must not go on to the
// undo that was waiting behind the running request.
TEST_F(AnimationQueueControllerTest, ResetInsideARunningRequestDropsTheRest) {
    queue->SetAnimationStatus(AnimationStatus::inProgress);
    queue->AddActionToQueue("ClickOnCard", [this] {
        ran.push_back("resets");
        queue->ResetState();
    });
    queue->AddActionToQueue("Undo", Busy("undo"));
    queue->CastNextAnimation();
    EXPECT_EQ(ran, Names{"resets"});
    EXPECT_TRUE(queue->actionQueue.empty());
}

TEST_F(AnimationQueueControllerTest, RequestQueuedDuringADealWaitsForTheNextCast) {
    queue->SetAnimationStatus(AnimationStatus::inProgress);  // dealing
    queue->AddActionToQueue("GetCard", Busy("draw"));
    // Setting the status starts nothing by itself, so the queue can be idle and still hold a
    // request. Whoever ends an animation this way needs a later cast to get the draw going.
    queue->SetAnimationStatus(AnimationStatus::none);  // the deal ends without a cast
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(queue->IsIdle());

    queue->CastNextAnimation();
    EXPECT_EQ(ran, Names{"draw"});
}

// The check compares the running request's name exactly: "undo" in lower case does not count. Once
// the request has ended, the answer is false again.
TEST_F(AnimationQueueControllerTest, UndoOrGetCardFollowsTheRunningRequest) {
    struct Case {
        std::string name;
        bool undoOrGetCard;
    };
    const std::vector<Case> cases = {
        {"GetCard", true}, {"Undo", true}, {"ClickOnCard", false}, {"OnHint", false}, {"undo", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue->ResetState();
        queue->AddActionToQueue(c.name, Busy(c.name));
        EXPECT_EQ(queue->IsCurrentActionUndoOrGetCard(), c.undoOrGetCard);
        queue->CastNextAnimation();
        EXPECT_FALSE(queue->IsCurrentActionUndoOrGetCard());
    }
}

TEST_F(AnimationQueueControllerTest, NamedActionAndEmptyActionAreAccepted) {
    // A NamedAction bundles name and function and takes the same path as the two-argument form.
    queue->AddActionToQueue(klondike::NamedAction{"Undo", Busy("undo")});
    EXPECT_EQ(ran, Names{"undo"});
    queue->AddActionToQueue("OnHint", {});
    queue->CastNextAnimation();  // the empty request is skipped but still named
    EXPECT_EQ(queue->GetFirstActionName(), "OnHint");
    EXPECT_EQ(ran, Names{"undo"});
}

}  // namespace
