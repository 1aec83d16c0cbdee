#include "cards/Draggable.h"

#include <algorithm>

#include "cards/Card.h"
#include "common/Constants.h"
#include "common/Messages.h"
#include "motion/AnimationQueueController.h"
#include "piles/DropZone.h"
#include "piles/PileCards.h"
#include "piles/Stock.h"
#include "piles/Tableau.h"
#include "piles/Waste.h"
#include "platform/LayoutElement.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "screen/ApplicationPauseWatcher.h"
#include "screen/BehaviourSettings.h"
#include "screen/SoundManager.h"
#include "scoring/MatchStatistics.h"
#include "table/BoardManager.h"
#include "undo/SaveManager.h"

namespace klondike {

using engine::Node;

namespace {

template <class T>
bool Has(const Node* node) {
    return node && node->GetComponent<T>() != nullptr;
}

void RunQueueFinish(AnimationQueueController* queue) {
    if (queue) queue->FinishCardMoving();
}

}  // namespace

// ---------------------------------------------------------------- creation

void Draggable::Awake() {
    children.clear();
    FindSceneReferences();
    canvasGroup = node()->GetComponent<engine::GroupFader>();
    if (auto* element = node()->GetComponent<engine::LayoutElement>())
        size = {element->minWidth(), element->minHeight()};
    else
        size = node()->size();
    lastGoodParametres = Parametres{};
    // A drag in progress must not outlive the application's pause.
    pauseCallbackId = ApplicationPauseWatcher::RegisterOnAppPauseCB([this] { ForceStopDrag(); });
}

void Draggable::OnDestroy() {
    if (pauseCallbackId) ApplicationPauseWatcher::UnregisterOnAppPauseCB(pauseCallbackId);
    pauseCallbackId = 0;
}

// Cards may be created before the piles and the queue exist, so every
// reference found missing at creation is looked for again on use.
void Draggable::FindSceneReferences() {
    engine::Scene* s = scene();
    if (!s) return;
    if (!draggableParent) draggableParent = s->FindWithTag("UndoHolder");
    if (!stock) stock = s->FindObjectOfType<Stock>();
    if (!animationQueueController) animationQueueController = s->FindObjectOfType<AnimationQueueController>();
}

// ---------------------------------------------------------------- placement

void Draggable::SetReturnPoint(Node* parentToReturn, glm::vec3 newOffset) {
    parentToReturnTo = parentToReturn;
    offsetToMove = newOffset;
}

void Draggable::RegisterOnAnimationFinishCB(std::function<void()> cb) { OnAnimationFinishCB = std::move(cb); }

void Draggable::MoveCard(float time) { MoveCard(time, parentToReturnTo); }

void Draggable::MoveCard(float time, Node* destination) {
    if (!node()->activeInHierarchy()) return;
    if (!parentToReturnTo || !destination) {
        engine::Log::Error("MoveCard - no return point for " + node()->name());
        return;
    }
    StopCardAnim();
    UnlockCard(true);
    parentToReturnTo->SendMessage(Messages::LockZone, time * 0.5f, false);
    StartMove(time, destination);

    // The waste closes its fan as soon as its top card leaves it. Its
    // re-layout callback stays: a stock draw may be running (one queued
    // behind the card's tap, started during its drag) and would never end
    // without it; a draw that has ended no longer answers.
    Node* from = previousParent.Get();
    if (from && from != parentToReturnTo && Has<Waste>(from)) {
        FindSceneReferences();
        from->GetComponent<Waste>()->RefreshChildren();
        if (stock) stock->RefreshStockRefreshImage();
    }
}

// The target is read once: a pile that moves during the flight is not followed.
void Draggable::StartMove(float time, Node* target) {
    glm::vec3 to = target->position() + offsetToMove;
    ++flightsUnderway;
    if (!TweenAnimator::instance) {
        node()->SetPosition(to);
        FinishCardAnim();
        return;
    }
    flightTarget = target;
    flightEndsAt = engine::Time::time + time;
    flightScale = BehaviourSettings::instance ? BehaviourSettings::instance->GetScaleFactor() : 1.0f;
    int flight = ++flightsStarted;
    TweenHandle tween = TweenAnimator::instance->RunMoveAnimation(node(), to, time, 0.0f, [this, flight] {
        landedFlight = flight;
        if (flight == flightsStarted) flightTween = {};
        FinishCardAnim();
    });
    // A flight of no length lands inside the call (and its landing may start
    // the next one): only a flight still in the air may be aimed again.
    if (landedFlight != flight && flight == flightsStarted) flightTween = tween;
    animations.push_back(tween);
}

void Draggable::RetargetFlight() {
    Node* target = flightTarget.Get();
    if (!flightTween || !target || !TweenAnimator::instance) return;
    TweenAnimator::instance->Kill(flightTween);
    flightTween = {};
    --flightsUnderway;  // StartMove counts the flight again
    // The offset to the target was made in the old layout's scene units.
    float scale = BehaviourSettings::instance ? BehaviourSettings::instance->GetScaleFactor() : 1.0f;
    if (flightScale > 0.0f) offsetToMove *= scale / flightScale;
    // The whole card on the screen (its position is its centre).
    glm::vec2 half = node()->rect().Size() * glm::vec2(glm::abs(node()->lossyScale())) * 0.5f;
    glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    glm::vec3 at = node()->position();
    at.x = std::clamp(at.x, std::min(half.x, screen.x * 0.5f), std::max(screen.x - half.x, screen.x * 0.5f));
    at.y = std::clamp(at.y, std::min(half.y, screen.y * 0.5f), std::max(screen.y - half.y, screen.y * 0.5f));
    node()->SetPosition(at);
    StartMove(std::max(0.0f, flightEndsAt - engine::Time::time), target);
}

void Draggable::FinishCardAnim() {
    Node* self = node();
    if (auto* zone = parentToReturnTo->GetComponent<DropZone>())
        zone->AssignNewChild(self);
    else
        self->SetParent(parentToReturnTo, true);
    if (Has<Stock>(self->parent())) {
        // Arrivals go underneath, so the stock ends in reverse order of arrival.
        self->SetAsFirstSibling();
        SetReversedState(true);
        // The stock lays nothing out: a card that flew to where the stock was
        // when the screen turned must still lie on it.
        self->SetLocalPosition(glm::vec3(0.0f));
        // Every card under it has moved up one place; the records follow, so
        // that a snapshot taken while the deal still lands stock cards holds
        // the stock's real order.
        for (const auto& child : self->parent()->children())
            child->SendMessage(Messages::SetLastGoodParametres, {}, false);
    }
    UnleashChildren();
    UnlockCard(!_isReversed);
    // Recorded at once, as the cards it carried were: a drag may begin on
    // this very frame, before the landing's end, and its snapshot must hold
    // the pile the card lies in now, not the one it came from.
    SetLastGoodParametres();
    Invoke(Messages::RefreshThisZone, engine::Time::deltaTime);
}

void Draggable::UnleashChildren() {
    Node* self = node();
    Node* pile = self->parent();
    children.clear();
    for (const auto& child : self->children()) children.push_back(child.get());
    for (Node* child : children) {
        child->SetParent(pile, true);
        child->SendMessage(Messages::SetLastGoodParametres, {}, false);
    }
}

void Draggable::RefreshThisZone() {
    // Settled from here on: what the callback starts (the next request, a
    // snapshot) must see the card at rest.
    if (flightsUnderway > 0) --flightsUnderway;
    // Sent off again before this landing's end (a hint lifting the deal's
    // last stock card on the frame it lands): the callback is the new
    // flight's, and only its own landing may run it.
    if (flightsUnderway > 0) return;
    if (BoardManager::instance) BoardManager::instance->CheckIfGameCanBeAutocomplete();
    if (Node* pile = node()->parent()) pile->SendMessage(Messages::RefreshZone, {}, false);
    SetLastGoodParametres();
    // Taken out before it runs: a callback left over from an earlier move
    // must not run again at the end of a later one, and the callback may
    // register the next one itself.
    auto cb = std::move(OnAnimationFinishCB);
    OnAnimationFinishCB = {};
    if (cb) cb();
    // Last: what waits for this card (the deal's end) may send it off again.
    if (BoardManager::instance) BoardManager::instance->CardLandingEnded(node());
}

void Draggable::SetLastGoodParametres() {
    Node* pile = node()->parent();
    if (!Has<DropZone>(pile) && !Has<Stock>(pile)) return;
    lastGoodParametres.isReverse = _isReversed;
    lastGoodParametres.lastChildOrder = node()->GetSiblingIndex();
    lastGoodParametres.lastParent = pile;
    lastGoodParametres.lastPosition = node()->localPosition();
}

void Draggable::ParentCardsBelow() {
    Node* self = node();
    Node* pile = self->parent();
    siblings.clear();
    if (pile) {
        for (size_t i = size_t(self->GetSiblingIndex()) + 1; i < pile->childCount(); ++i)
            siblings.push_back(pile->GetChild(i));
    }
    for (Node* sibling : siblings) {
        auto* card = sibling->GetComponent<Card>();
        if (!card) continue;
        sibling->SetParent(self, true);
        card->StopCardAnim();
    }
    ReorderChildPos();
}

void Draggable::ReorderChildPos() {
    Node* self = node();
    for (size_t i = 0; i < self->childCount(); ++i) {
        Node* child = self->GetChild(i);
        if (auto* card = child->GetComponent<Card>())
            child->SetLocalPosition(GetLocalPosition(int(i) + 1, card->size.y));
    }
}

glm::vec3 Draggable::GetLocalPosition(int cardOrder, float cardHeight) const {
    float step = BehaviourSettings::instance ? BehaviourSettings::instance->CalculateCardsOffset(cardHeight)
                                             : cardHeight + Constants::TABLEAU_SPACING;
    return {0.0f, -float(cardOrder) * step, 0.0f};
}

void Draggable::UnlockCard(bool state) {
    if (canvasGroup) canvasGroup->blocksRaycasts = state;
}

bool Draggable::StopCardAnim() {
    if (!isShaking) return false;
    FinishShakingAnim();
    KillTween();
    return true;
}

// ---------------------------------------------------------------- dragging

bool Draggable::CanDrag() {
    Node* pile = node()->parent();
    previousParent = pile;
    canDrag = Has<DropZone>(pile);
    return canDrag;
}

void Draggable::BeginDrag(const engine::PointerEventData* eventData) {
    if (!CanDrag()) return;
    FindSceneReferences();
    if (SoundManager::instance) SoundManager::instance->PlayPickCardSound();
    Node* self = node();
    Node* pile = previousParent.Get();
    SetReturnPoint(pile, self->position() - pile->position());
    if (draggableParent)
        self->SetParent(draggableParent, true);
    else
        self->SetAsLastSibling();
    if (eventData) {
        isOnDrag = true;
        PrepareDropZones();
    }
    // The dragged card must not hide the pile under the finger from the drop.
    UnlockCard(false);
    screenPoint = glm::vec2(self->position());
    if (eventData) offset = screenPoint - eventData->pressPosition;
    dragSaveId = SaveManager::instance ? SaveManager::instance->Save(self) : 0;
}

// The finger's events act only on a drag the finger began: one refused at
// its begin (a draw running) stays refused even when tap-to-move lifts the
// card meanwhile, or the gesture would move it and settle its pile again.
void Draggable::Drag(const engine::PointerEventData& eventData) {
    if (!canDrag || !isOnDrag) return;
    node()->SetPosition(glm::vec3(eventData.position + offset, 0.0f));
}

void Draggable::EndDrag(const engine::PointerEventData* eventData) {
    if (!canDrag || (eventData && !isOnDrag)) return;
    isOnDrag = false;
    DestroyDropZones();
    MoveCard(Constants::MOVE_ANIM_TIME);
    CheckLastCardOfPreviousStack();
}

void Draggable::CheckLastCardOfPreviousStack() {
    Node* from = previousParent.Get();
    // The flight is counted, back home or taken: requests made meanwhile wait
    // for the landing. An undo run at once would send the card back while its
    // flight still carries the cards lying on it.
    if (animationQueueController) {
        animationQueueController->AddMovingCard();
        RegisterOnAnimationFinishCB([q = animationQueueController] { RunQueueFinish(q); });
    }
    if (parentToReturnTo == from) {
        // Back home: the drag's snapshot describes no move. Another move may
        // have pushed its own snapshot since the drag began (a stock draw
        // queued behind a tap): only this drag's one goes.
        if (SaveManager::instance) SaveManager::instance->RemoveSave(dragSaveId);
        dragSaveId = 0;
        return;
    }
    lastGoodParametres.lastCardAbove.Reset();
    if (!Has<Tableau>(from)) return;
    Card* uncovered = PileCards::Top(from);
    if (!uncovered) return;
    if (!uncovered->isReversed()) {
        lastGoodParametres.lastCardAbove = uncovered;
        return;
    }
    if (animationQueueController) {
        animationQueueController->AddMovingCard();
        uncovered->RegisterOnReverseAnimationFinishCB([q = animationQueueController] { RunQueueFinish(q); });
    }
    uncovered->RotateCard(Constants::ANIM_TIME);
    if (MatchStatistics::instance) MatchStatistics::instance->AddScore(Constants::TURN_OVER_CARD_POINTS);
    if (SoundManager::instance) SoundManager::instance->PlayReverseCardSound();
}

void Draggable::ForceStopDrag() {
    if (!isOnDrag) return;
    EndDrag(nullptr);
    // The finger may still be down: the rest of this gesture must not move
    // the card again or settle its pile a second time.
    canDrag = false;
}

void Draggable::StartAutoFit() {
    if (!canDrag) {
        engine::Log::Error("StartAutoFit - the drag was refused: " + node()->name());
        return;
    }
    FindSceneReferences();
    // The drag's end counts the flight in the queue, taken or refused.
    EndDrag(nullptr);
    if (animationQueueController) animationQueueController->SetAnimationStatus(AnimationStatus::inProgress);
}

void Draggable::PrepareDropZones() { node()->root()->BroadcastMessage(Messages::ActivateExtraZone, {}, false); }

void Draggable::DestroyDropZones() { node()->root()->BroadcastMessage(Messages::DeactivateExtraZone, {}, false); }

// ---------------------------------------------------------------- shake

void Draggable::ShakeCardAnim() {
    if (isShaking) {
        isShaking = false;
        KillTween();
        RestorePosition();
    }
    isShaking = true;
    ParentCardsBelow();
    if (!TweenAnimator::instance) {
        FinishShakingAnim();
        return;
    }
    shakeTween = TweenAnimator::instance->RunShakeAnimation(node(), Constants::SHAKE_ANIM_TIME,
                                                           [this] { FinishShakingAnim(); });
}

void Draggable::FinishShakingAnim() {
    if (!isShaking) return;
    isShaking = false;
    UnleashChildren();
    RestorePosition();
}

void Draggable::KillTween() {
    if (TweenAnimator::instance) TweenAnimator::instance->Kill(shakeTween);
    shakeTween = {};
}

void Draggable::RestorePosition() {
    Node* self = node();
    Node* pile = self->parent();
    if (Has<Waste>(pile)) {
        if (PileCards::Top(pile) == this) self->SetLocalPosition(glm::vec3(0.0f));
        return;
    }
    if (Has<DropZone>(pile)) self->SetLocalPosition(GetLocalPosition(self->GetSiblingIndex(), size.y));
}

// ---------------------------------------------------------------- messages

bool Draggable::OnMessage(const std::string& message, const engine::MessageArg& arg) {
    if (message == Messages::UnlockCard) {
        UnlockCard(engine::ArgAsBool(arg));
        return true;
    }
    if (message == Messages::SetLastGoodParametres) {
        SetLastGoodParametres();
        return true;
    }
    if (message == Messages::StopCardAnim) {
        StopCardAnim();
        RetargetFlight();
        return true;
    }
    if (message == Messages::RefreshThisZone) {
        RefreshThisZone();
        return true;
    }
    return false;
}

bool Draggable::isCarryingCards() const { return node()->childCount() > 0; }

bool Draggable::IsHeadingFor(const Node* pile) const {
    return (flightsUnderway > 0 || isOnDrag) && pile && parentToReturnTo == pile && node()->parent() != pile;
}

bool Draggable::IsAtRest() const {
    if (flightsUnderway != 0 || turning) return false;
    const Node* pile = node()->parent();
    if (pile != pileKindOf_) {
        pileKindOf_ = pile;
        pileHoldsRestingCards_ = Has<DropZone>(pile) || Has<Stock>(pile);
    }
    return pileHoldsRestingCards_;
}

}  // namespace klondike
