#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "cards/Parametres.h"
#include "motion/TweenAnimator.h"
#include "platform/Component.h"
#include "platform/EventHandlers.h"
#include "platform/GroupFader.h"

namespace klondike {

class AnimationQueueController;
class Stock;

// A card's placement logic and its drag handlers: every card move (deal,
// drop, tap-to-move, stock, undo, hint) goes through SetReturnPoint and
// MoveCard, and lands through FinishCardAnim.
class Draggable : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    // ---- placement (flight and landing)
    void SetReturnPoint(engine::Node* parentToReturn, glm::vec3 offset);
    void RegisterOnAnimationFinishCB(std::function<void()> cb);
    void MoveCard(float time);
    void MoveCard(float time, engine::Node* destination);
    void ParentCardsBelow();
    glm::vec3 GetLocalPosition(int cardOrder, float cardHeight) const;
    void SetLastGoodParametres();
    void UnlockCard(bool state);
    bool StopCardAnim();

    // ---- dragging
    bool CanDrag();
    void ForceStopDrag();
    void StartAutoFit();
    void ShakeCardAnim();
    // Drag steps with optional pointer data: tap-to-move calls them with none.
    virtual void BeginDrag(const engine::PointerEventData* eventData);
    void Drag(const engine::PointerEventData& eventData);
    void EndDrag(const engine::PointerEventData* eventData);

    // Event system entry points.
    void OnBeginDrag(const engine::PointerEventData& eventData) override { BeginDrag(&eventData); }
    void OnDrag(const engine::PointerEventData& eventData) override { Drag(eventData); }
    void OnEndDrag(const engine::PointerEventData& eventData) override { EndDrag(&eventData); }

    bool OnMessage(const std::string& message, const engine::MessageArg& arg) override;
    void Awake() override;
    void OnDestroy() override;

    // ---- state other parts read
    glm::vec2 size{0};
    Parametres lastGoodParametres;
    engine::Weak<engine::Node> previousParent;
    engine::GroupFader* canvasGroup = nullptr;
    bool canDrag = false;
    bool isOnDrag = false;
    bool isShaking = false;
    engine::Node* parentToReturnTo = nullptr;
    glm::vec3 offsetToMove{0};
    bool isCarryingCards() const;
    // Lies in a pile with no flight or turn of its own under way: its
    // recorded placement is where it rests. A card flying, carried, still
    // waiting for its landing's end or turning over is on its way.
    bool IsAtRest() const;
    // On its way into that pile: flying there, or held by the finger with
    // that pile as its return point, and not yet its child.
    bool IsHeadingFor(const engine::Node* pile) const;

protected:
    // Whether the pile last asked about takes resting cards (a drop zone or
    // the stock): undo snapshots ask for every card, and piles never change kind.
    mutable const engine::Node* pileKindOf_ = nullptr;
    mutable bool pileHoldsRestingCards_ = false;

    void FinishCardAnim();
    void RefreshThisZone();
    void UnleashChildren();
    void ReorderChildPos();
    void FinishShakingAnim();
    void KillTween();
    void RestorePosition();
    void CheckLastCardOfPreviousStack();
    void PrepareDropZones();
    void DestroyDropZones();
    void FindSceneReferences();
    // Shows the back or the face; a plain Draggable only stores the flag.
    virtual void SetReversedState(bool reversed) { _isReversed = reversed; }

    bool _isReversed = false;
    std::function<void()> OnAnimationFinishCB;
    AnimationQueueController* animationQueueController = nullptr;
    Stock* stock = nullptr;
    std::vector<TweenHandle> animations;
    engine::Node* draggableParent = nullptr;
    glm::vec2 screenPoint{0};
    glm::vec2 offset{0};
    std::vector<engine::Node*> children;
    std::vector<engine::Node*> siblings;
    TweenHandle shakeTween;
    // Flights started and not yet through their landing's end, and whether a
    // turn is under way; the card's reset clears both.
    int flightsUnderway = 0;
    bool turning = false;

    // The flight's tween was killed with the card's other animations: there
    // is no flight left to aim again.
    void ForgetFlight() { flightTween = {}; }

private:
    void StartMove(float time, engine::Node* target);
    // A flight still in the air when the table is laid out again (a resize,
    // a turn) goes on from where the card is, clamped to the screen, to where
    // its destination is now, in the time it had left.
    void RetargetFlight();
    TweenHandle flightTween;
    engine::Weak<engine::Node> flightTarget;
    float flightEndsAt = 0.0f;
    float flightScale = 1.0f;  // the canvas factor the offset to the target was made for
    int flightsStarted = 0;  // numbers the flights, so a landing knows whose it is
    int landedFlight = 0;
    int pauseCallbackId = 0;
    // The undo snapshot this card's current drag took: a drag that comes to
    // nothing removes this one, which need not be the newest any more.
    int dragSaveId = 0;
};

}  // namespace klondike
