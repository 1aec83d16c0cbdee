#include "cards/Card.h"

#include "cards/CardSpriteHolder.h"
#include "common/Constants.h"
#include "common/Messages.h"
#include "motion/AnimationQueueController.h"
#include "piles/DropZone.h"
#include "piles/PileCards.h"
#include "piles/Stock.h"
#include "piles/Tableau.h"
#include "piles/Waste.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Time.h"
#include "table/BoardManager.h"

namespace klondike {

using engine::Node;

namespace {

// Cards built without a sprite holder (tests, a broken scene) keep working
// with no pictures; the missing holder is reported once per run.
CardSpriteHolder* Holder() {
    static bool reported = false;
    if (!CardSpriteHolder::instance && !reported) {
        reported = true;
        engine::Log::Warning("Card - no CardSpriteHolder in the scene");
    }
    return CardSpriteHolder::instance;
}

}  // namespace

// ---------------------------------------------------------------- faces

void Card::SetIsReversed(bool reversed) {
    _isReversed = reversed;
    ShowCurrentSide();
}

void Card::ShowCurrentSide() {
    if (!cardImage) cardImage = node()->GetComponent<engine::Image>();
    if (cardImage) cardImage->SetSprite(_isReversed ? cardBackSprite : cardFrontSprite);
}

void Card::Start() {
    cardImage = node()->GetComponent<engine::Image>();
    if (auto* holder = Holder()) {
        cardFrontSprite = holder->GetFaceSprite(cardID);
        cardBackSprite = holder->GetBackSprite();
    }
    if (cardImage) cardImage->SetSprite(cardFrontSprite);
    ResetState();
}

void Card::RefreshCardFaces() {
    if (auto* holder = Holder()) cardFrontSprite = holder->GetFaceSprite(cardID);
    if (!_isReversed) ShowCurrentSide();
}

void Card::RefreshCardBack() {
    if (auto* holder = Holder()) cardBackSprite = holder->GetBackSprite();
    if (_isReversed) ShowCurrentSide();
}

// ---------------------------------------------------------------- reset

void Card::ResetState() {
    Node* self = node();
    self->SetPivot(Constants::vectorHalf);
    self->SetAnchors(Constants::vectorHalf, Constants::vectorHalf);
    SetIsReversed(true);
    FindSceneReferences();
    lastGoodParametres.lastCardAbove.Reset();
    KillAllAnimations();
    flightsUnderway = 0;
    turning = false;
    // A turn stopped half-way would leave the card edge-on or mirrored for
    // the whole next deal. Nothing is recorded: the card is on its way back
    // to the neutral pile.
    LayFlat();
    // A shake left running would put the card back where it shook after the
    // new deal has already moved it.
    StopCardAnim();
    // Switching the object off and on ends the routines running on the card
    // itself (a stock flip in progress).
    self->SetActive(false);
    self->SetActive(true);
    if (stock) previousParent = stock->node();
    UnlockCard(false);
    OnAnimationFinishCB = {};
    OnReverseAnimationFinishCB = {};
}

void Card::KillAllAnimations() {
    for (const TweenHandle& handle : animations) {
        if (TweenAnimator::instance)
            TweenAnimator::instance->Kill(handle);
        else
            StopRoutine(handle.routine);
    }
    animations.clear();
    ForgetFlight();
}

// ---------------------------------------------------------------- flips

void Card::LayFlat() {
    node()->SetLocalScale(glm::vec3(1.0f));
    node()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Card::ResetCardPositionAndRotation() {
    LayFlat();
    // Of the waste only the top card takes input. A drawn card's turn may end
    // a frame after the waste has re-laid the cards of the draw; it must not
    // give input back to a card below the top.
    Node* pile = node()->parent();
    bool coveredInWaste = pile && pile->GetComponent<Waste>() && !PileCards::IsTop(*this);
    UnlockCard(!_isReversed && !coveredInWaste);
    SetLastGoodParametres();
}

void Card::RotateCard(float time) {
    ResetCardPositionAndRotation();
    turning = true;
    if (!TweenAnimator::instance) {
        FlipCard();
        FinishFlipCardAnim();
        return;
    }
    animations.push_back(TweenAnimator::instance->RunRotationAnimation(node(), {0.0f, 90.0f, 0.0f}, time, 0.0f,
                                                                       [this] { FlipCard(); }));
    animations.push_back(TweenAnimator::instance->RunRotationAnimation(node(), {0.0f, 180.0f, 0.0f}, time, time,
                                                                       [this] { FinishFlipCardAnim(); }));
}

// Edge-on: the other picture goes in, mirrored so it reads right once the
// card has turned on to 180 degrees.
void Card::FlipCard() {
    SetIsReversed(!_isReversed);
    node()->SetLocalScale({-1.0f, 1.0f, 1.0f});
}

void Card::FinishFlipCardAnim() {
    turning = false;
    ResetCardPositionAndRotation();
    Invoke(Messages::RunOnReverseCallback, engine::Time::deltaTime);
}

void Card::RotateStockCard(float time) {
    ResetCardPositionAndRotation();
    turning = true;
    animations.push_back(TweenHandle{StartRoutine(StockFlip(time))});
}

engine::Routine Card::StockFlip(float time) {
    co_await engine::Wait(time * 1.1f);
    SetIsReversed(!_isReversed);
    node()->SetLocalScale(glm::vec3(1.0f));
    co_await engine::Wait(time);
    FinishFlipCardAnim();
}

void Card::RegisterOnReverseAnimationFinishCB(std::function<void()> cb) { OnReverseAnimationFinishCB = std::move(cb); }

// ---------------------------------------------------------------- taps

bool Card::CheckIfCardHasProperParent() const {
    Node* pile = node()->parent();
    if (!pile) return false;
    if (pile->GetComponent<Waste>()) return PileCards::IsTop(*this);
    return pile->GetComponentInParent<Tableau>() != nullptr;
}

// A card is on its way into this card's pile: neither a move nor a shake
// (which takes the cards above along and puts them back last) may disturb
// the pile before it lands.
bool Card::IsPileExpectingCard() const {
    Node* pile = node()->parent();
    auto* zone = pile ? pile->GetComponent<DropZone>() : nullptr;
    return zone && zone->IsExpectingCard();
}

bool Card::TryStopParentAnimation() {
    Node* pile = node()->parent();
    auto* carrier = pile ? pile->GetComponent<Card>() : nullptr;
    return carrier && carrier->StopCardAnim();
}

void Card::OnPointerClick(const engine::PointerEventData& eventData) {
    (void)eventData;
    // A card carried by a shaking card counts as lying in its column, so the
    // carrier's shake is ended first: the tap then acts on the card put back.
    bool shakeEnded = TryStopParentAnimation();
    if (!CheckIfCardHasProperParent() && !shakeEnded) return;
    FindSceneReferences();
    if (!animationQueueController) return;
    engine::Weak<Card> self(this);
    engine::Weak<AnimationQueueController> queue(animationQueueController);
    animationQueueController->AddActionToQueue("ClickOnCard", [self, queue] {
        if (Card* card = self.Get())
            card->ClickOnCard();
        else if (queue)
            queue->CastNextAnimation();
    });
}

void Card::ClickOnCard() {
    auto* queue = animationQueueController;
    // The request may have waited while another shake took this card up, or
    // while an undo turned it face down again (a face-down card takes no tap).
    TryStopParentAnimation();
    if (!CheckIfCardHasProperParent() || !BoardManager::IsClickOn || IsPileExpectingCard() || _isReversed) {
        if (queue) queue->CastNextAnimation();
        return;
    }
    // On success the card's landing ends the request.
    if (BoardManager::instance && BoardManager::instance->TryAutoFitCard(this)) return;
    // The shake starts before the request ends: the next one runs inside
    // CastNextAnimation and may send this very card off (a turn-over of the
    // waste), whose flight then ends the shake; a shake begun after it would
    // hold the flying card where it started.
    ShakeCardAnim();
    if (queue) queue->CastNextAnimation();
}

// ---------------------------------------------------------------- drag guard

void Card::BeginDrag(const engine::PointerEventData* eventData) {
    FindSceneReferences();
    Node* pile = node()->parent();
    bool inPile = pile && pile->GetComponent<DropZone>();
    bool carried = pile && pile->GetComponent<Card>();
    bool busy = animationQueueController && animationQueueController->IsCurrentActionUndoOrGetCard();
    // An undo waiting for counted cards starts as soon as they land: in the
    // middle of a finger drag it would take back the drag in progress.
    // Tap-to-move's drag ends within its own call and may go on.
    if (eventData && animationQueueController && animationQueueController->IsWaiting("Undo")) busy = true;
    if ((!inPile && !carried) || busy) {
        canDrag = false;
        return;
    }
    // Landed, but the landing's end (the request it ends, the place it
    // records) is still to come: a finger drag begun now would take over the
    // flight's callback and snapshot the card where it came from.
    if (eventData && flightsUnderway > 0) {
        canDrag = false;
        return;
    }
    TryStopParentAnimation();
    // Still carried by a card in flight: refused before it takes the cards on
    // it, which would otherwise stay nested in it after the carrier lands.
    // A card on its way into the pile is aimed at the slot on its top card;
    // taking that card (or the run under it) away would leave it landing on
    // whatever lies below.
    auto* zone = node()->parent()->GetComponent<DropZone>();
    if (!zone || zone->IsExpectingCard()) {
        canDrag = false;
        return;
    }
    StopCardAnim();
    ParentCardsBelow();
    Draggable::BeginDrag(eventData);
}

// ---------------------------------------------------------------- messages

bool Card::OnMessage(const std::string& message, const engine::MessageArg& arg) {
    if (message == Messages::ResetState) {
        ResetState();
        return true;
    }
    if (message == Messages::RefreshCardFaces) {
        RefreshCardFaces();
        return true;
    }
    if (message == Messages::RefreshCardBack) {
        RefreshCardBack();
        return true;
    }
    if (message == Messages::RunOnReverseCallback) {
        // A copy runs: the callback may register the next one, which would
        // otherwise destroy the function while it runs. It stays registered.
        if (auto cb = OnReverseAnimationFinishCB) cb();
        return true;
    }
    return Draggable::OnMessage(message, arg);
}

}  // namespace klondike
