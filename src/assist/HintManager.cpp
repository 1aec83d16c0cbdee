#include "assist/HintManager.h"

#include "assist/Autocomplete.h"
#include "assist/HintDimScreen.h"
#include "cards/Card.h"
#include "cards/CardRules.h"
#include "common/Constants.h"
#include "common/Messages.h"
#include "motion/AnimationQueueController.h"
#include "motion/Timer.h"
#include "motion/TweenAnimator.h"
#include "piles/DropZone.h"
#include "piles/PileCards.h"
#include "piles/Stock.h"
#include "piles/Tableau.h"
#include "piles/Waste.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "screen/BehaviourSettings.h"
#include "screen/ScreenOrientationSwitcher.h"
#include "screen/SoundManager.h"
#include "table/BoardManager.h"

namespace klondike {

namespace {
constexpr float kDarkDim = 0.8f;
constexpr float kBetweenMovesTime = 0.2f;

engine::Node* PileOf(const Card* card) { return card && card->node() ? card->node()->parent() : nullptr; }

void PlayPickSound() {
    if (SoundManager::instance) SoundManager::instance->PlayPickCardSound();
}

// A one-shot delay on the shared animator. Without the animator a Timer never
// fires, which would leave the table locked for good; the step runs at once.
void After(float seconds, std::function<void()> action) {
    if (TweenAnimator::instance) Timer(seconds, std::move(action));
    else action();
}
}  // namespace

void HintManager::Awake() {
    instance = this;
    stock = scene()->FindObjectOfType<Stock>();
    waste = scene()->FindObjectOfType<Waste>();
    animationQueueController = scene()->FindObjectOfType<AnimationQueueController>();
    dimScreen = scene()->FindObjectOfType<HintDimScreen>();
    hintMoves.clear();
    undoHolder = scene()->FindWithTag("UndoHolder");
}

void HintManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void HintManager::Update() {
    // Any tap ends the show; the move on screen still completes.
    if (isInHintMode && engine::Time::frameCount != showStartFrame_ && engine::Input::PrimaryPointerDownThisFrame())
        isInHintMode = false;
}

void HintManager::StopHintMode() { isInHintMode = false; }

void HintManager::TryHint() {
    if (Autocomplete::IsAnyRunning()) return;
    if (!animationQueueController) return OnHint();
    // A show running or waiting already answers: each one queued behind it
    // would replay every move, and a few presses kept the table locked for
    // half a minute.
    if (animationQueueController->GetFirstActionName() == "OnHint" || animationQueueController->IsWaiting("OnHint"))
        return;
    engine::Weak<HintManager> self(this);
    animationQueueController->AddActionToQueue("OnHint", [self] {
        if (self) self->OnHint();
    });
}

// ---------------------------------------------------------------- rules

bool HintManager::CardsAreInTheSameColor(const Card* c1, const Card* c2) { return c1->cardColor == c2->cardColor; }

bool HintManager::CardHasNextValue(const Card* previousCard, const Card* nextCard) {
    return IsOneRankAbove(*previousCard, *nextCard);
}

bool HintManager::CardsHaveDifferentParents(const engine::Node* p1, const engine::Node* p2) { return p1 != p2; }

float HintManager::CalculateCardsOffset(float cardHeight) {
    float spacing = ScreenOrientationSwitcher::IsPortrait() ? Constants::TABLEAU_SPACING
                                                            : Constants::LANDSCAPE_TABLEAU_SPACING;
    float scale = BehaviourSettings::instance ? BehaviourSettings::instance->GetScaleFactor() : 1.0f;
    return (cardHeight + spacing) * scale;
}

// ---------------------------------------------------------------- search

bool HintManager::SearchForPossibilitiesOfMove(bool searchAllStockAndWaste) {
    // A fresh look at the table: what lies where now, and no moves yet.
    hintPossibilities = std::make_unique<HintPossibilities>(searchAllStockAndWaste);
    hintMoves.clear();
    const HintPossibilities& p = *hintPossibilities;
    static const std::vector<Card*> none;
    // The waste.
    AddFoundationMoves(p.possibleWasteCards.value_or(none));
    AddTableauMoves(p.possibleWasteCards.value_or(none));
    // The whole stock, for the no-more-moves check.
    if (searchAllStockAndWaste) {
        AddFoundationMoves(p.possibleStockCards.value_or(none));
        AddTableauMoves(p.possibleStockCards.value_or(none));
    }
    // The columns.
    AddFoundationMoves(p.possibleOnTopCardsTableau.value_or(none));
    AddTableauMoves(p.possibleCardsTableau.value_or(none));
    return !hintMoves.empty();
}

void HintManager::AddFoundationMoves(const std::vector<Card*>& cards) {
    const HintPossibilities& p = *hintPossibilities;
    for (Card* card : cards) {
        if (!card || card->isCarryingCards()) continue;
        engine::Node* pile = PileOf(card);
        if (card->cardValue == Enums::CardValue::Ace) {
            // One move per empty foundation.
            for (engine::Node* empty : p.possibleEmptyFoundation)
                if (empty && empty != pile) hintMoves.push_back({card, glm::vec3(0), empty, false, nullptr});
            continue;
        }
        if (!p.possibleCardsFoundation) continue;
        for (Card* top : *p.possibleCardsFoundation) {
            if (!top || !FitsOnFoundation(*top, *card)) continue;
            if (!CardsHaveDifferentParents(pile, PileOf(top))) continue;
            hintMoves.push_back({card, glm::vec3(0), top->node(), false, nullptr});
        }
    }
}

void HintManager::AddTableauMoves(const std::vector<Card*>& cards) {
    const HintPossibilities& p = *hintPossibilities;
    for (Card* card : cards) {
        if (!card) continue;
        engine::Node* pile = PileOf(card);
        if (card->cardValue == Enums::CardValue::King) {
            // A King already heading a column has nowhere better to go.
            bool headsColumn = pile && pile->GetComponent<Tableau>() && card->node()->GetSiblingIndex() == 0;
            if (headsColumn) continue;
            for (engine::Node* empty : p.possibleEmptyTableau)
                if (empty && empty != pile) hintMoves.push_back({card, glm::vec3(0), empty, true, nullptr});
            continue;
        }
        if (!p.possibleOnTopCardsTableau) continue;
        const Card* cameFrom = card->lastGoodParametres.lastCardAbove.Get();
        for (Card* top : *p.possibleOnTopCardsTableau) {
            if (!top || top->isCarryingCards()) continue;
            if (!FitsOnTableau(*top, *card)) continue;
            // Never suggest undoing the move that was just made.
            if (!CardsHaveDifferentParents(pile, PileOf(top)) || top == cameFrom) continue;
            glm::vec3 offset = glm::vec3(0, -1, 0) * CalculateCardsOffset(top->size.y);
            hintMoves.push_back({card, offset, top->node(), true, nullptr});
        }
    }
}

// ---------------------------------------------------------------- the show

void HintManager::OnHint() {
    BoardManager* board = BoardManager::instance;
    // A request waiting for counted cards may start while the finger holds a
    // card: its column then shows the card below (face down, perhaps) as its
    // top, and the held card lands back on whatever the show lifts from it.
    // A finger on the table ends a show; this one ends before it begins.
    if (IsCardHeld() || Autocomplete::IsAnyRunning()) {
        if (animationQueueController) animationQueueController->CastNextAnimation();
        return;
    }
    if (board && board->IsDealLanding()) {
        hold_ = StartRoutine(HoldUntilDealt());
        return;
    }
    // The table holds still while the moves are looked for.
    if (board) board->LockBoard();
    SearchForPossibilitiesOfMove(false);
    // No move on the table: point at the stock.
    if (hintMoves.empty()) AddStockHint();
    // Nothing at all to suggest: say so, and let the queue go on.
    if (hintMoves.empty()) {
        engine::Log::Info("No hints!");
        if (board) board->UnlockBoard();
        if (animationQueueController) animationQueueController->CastNextAnimation();
        return;
    }
    // Dim the table and start the show.
    if (dimScreen) dimScreen->MakeScreenDark(kDarkDim);
    if (animationQueueController) animationQueueController->SetAnimationStatus(AnimationStatus::inProgress);
    isInHintMode = true;
    showRunning_ = true;
    showStartFrame_ = engine::Time::frameCount;
    ++show_;
    DelayedHint();
}

engine::Routine HintManager::HoldUntilDealt() {
    if (animationQueueController) animationQueueController->SetAnimationStatus(AnimationStatus::inProgress);
    co_await engine::Until([] { return !BoardManager::instance || !BoardManager::instance->IsDealLanding(); });
    hold_ = {};
    OnHint();
}

void HintManager::AddStockHint() {
    if (Card* next = stock ? PileCards::Bottom(stock->node()) : nullptr) {
        // The next card to be drawn, lifted and put back.
        hintMoves.push_back({next, glm::vec3(0), stock->node(), false, nullptr});
        return;
    }
    if (waste && !waste->IsWasteEmpty() && stock && stock->stockGraphics())
        hintMoves.push_back({nullptr, glm::vec3(0), nullptr, false, stock->stockGraphics()});
}

void HintManager::DelayedHint() {
    // Moves that cannot be shown (a card switched off or moved on, a
    // highlight gone) are passed over, so the show always reaches its end and
    // unlocks the table.
    while (!hintMoves.empty() && isInHintMode) {
        HintMove move = hintMoves.front();
        hintMoves.pop_front();
        if (move.card && CanShow(move)) return ShowCardMove(move);
        if (!move.card && move.customHintElement) return ShowHighlight(move.customHintElement);
    }
    FinishHintAnim();
}

// The moves were found on the table as it was when the show began. A card
// that was still flying into a pile then (a drop's flight is not waited for)
// lands during the show: the pile must not have one of its cards lifted
// meanwhile, which would come back on top of it, and a card that has been
// covered since can no longer go alone.
bool HintManager::CanShow(const HintMove& move) const {
    const Card* card = move.card;
    engine::Node* self = card->node();
    if (!self || !self->activeInHierarchy()) return false;
    // A card still on its way (flying, or landed with its landing's end to
    // come) is not lifted: the show would take over the callback its flight
    // ends through, and a count the queue waits for would never end.
    if (!card->IsAtRest()) return false;
    engine::Node* pile = self->parent();
    const auto* zone = pile->GetComponent<DropZone>();
    if (!zone) return true;  // the stock's next card
    if (zone->IsExpectingCard()) return false;
    return move.parentCardsBelow || PileCards::IsTop(*card);
}

bool HintManager::IsCardHeld() const {
    for (const Card* card : scene()->FindObjectsOfType<Card>())
        if (card->isOnDrag) return true;
    return false;
}

void HintManager::ShowCardMove(const HintMove& move) {
    Card* card = move.card;
    engine::Node* pile = card->node()->parent();
    // The card (with the run on it, for a column move) remembers where it comes back to.
    currentCard = card;
    if (move.parentCardsBelow) card->ParentCardsBelow();
    card->SetReturnPoint(pile, move.offset);
    if (undoHolder) card->node()->SetParent(undoHolder, true);
    PlayPickSound();
    // A card may keep its finish callback after it ran; only this landing
    // may move the show on, not a later move of the same card.
    awaitedCard_ = card;
    engine::Weak<HintManager> self(this);
    card->RegisterOnAnimationFinishCB([self, card, show = show_] {
        if (!self || self->show_ != show || self->awaitedCard_ != card) return;
        self->awaitedCard_ = nullptr;
        self->RunHint();
    });
    // Slides to where it would go and lands back in its own pile.
    card->MoveCard(Constants::HINT_ANIM_TIME, move.destParent ? move.destParent : pile);
}

void HintManager::ShowHighlight(engine::Node* element) {
    engine::Weak<engine::Node> highlight(element);
    engine::Weak<engine::Node> home(element->parent());
    if (undoHolder) element->SetParent(undoHolder, true);
    PlayPickSound();
    engine::Weak<HintManager> self(this);
    After(Constants::HINT_ANIM_TIME, [self, highlight, home, show = show_] {
        // Put back whatever happened meanwhile: the stock must not lose its highlight.
        if (highlight && home) {
            highlight->SetParent(home.Get(), true);
            highlight->SetAsFirstSibling();
        }
        if (self && self->show_ == show) self->RunHint();
    });
}

void HintManager::RunHint() {
    engine::Weak<HintManager> self(this);
    After(kBetweenMovesTime, [self, show = show_] {
        if (self && self->show_ == show) self->DelayedHint();
    });
}

void HintManager::FinishHintAnim() {
    if (!showRunning_) return;
    showRunning_ = false;
    if (dimScreen) dimScreen->MakeScreenLight(0.0f);
    if (BoardManager::instance) BoardManager::instance->UnlockBoard();
    isInHintMode = false;
    currentCard = nullptr;
    if (animationQueueController) animationQueueController->CastNextAnimation();
}

bool HintManager::OnMessage(const std::string& message, const engine::MessageArg&) {
    if (message != Messages::ResetState) return false;
    // A new deal during a show: the card resets drop the landing the show
    // waits for, so the show is abandoned here, or the dimmer would stay dark
    // over the table. The queue is reset right after this broadcast and the
    // deal manages the table lock, so neither is touched.
    ++show_;
    if (hold_ && IsRunning(hold_)) StopRoutine(hold_);
    hold_ = {};
    awaitedCard_ = nullptr;
    isInHintMode = false;
    currentCard = nullptr;
    if (showRunning_ && dimScreen) dimScreen->MakeScreenLight(0.0f);
    showRunning_ = false;
    return true;
}

}  // namespace klondike
