#include "piles/Stock.h"

#include "cards/Card.h"
#include "common/Constants.h"
#include "common/Messages.h"
#include "motion/AnimationQueueController.h"
#include "piles/PileCards.h"
#include "piles/Waste.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "scoring/MatchStatistics.h"
#include "screen/SoundManager.h"
#include "table/BoardManager.h"
#include "undo/SaveManager.h"

namespace klondike {

using engine::Node;

namespace {

bool IsDraw3() { return MatchStatistics::instance && MatchStatistics::instance->isDraw3(); }

bool IsVegasScoring() { return MatchStatistics::instance && MatchStatistics::instance->scoreType == ScoreType::vegas; }

void AddMoves(int amount) {
    if (auto* stats = MatchStatistics::instance) stats->SetMoves(stats->moves() + amount);
}

void PlayPickSound() {
    if (SoundManager::instance) SoundManager::instance->PlayPickCardSound();
}

}  // namespace

// ---------------------------------------------------------------- set-up

void Stock::Start() {
    engine::Scene* s = scene();
    waste = s->FindObjectOfType<Waste>();
    animationQueueController = s->FindObjectOfType<AnimationQueueController>();
    stockImage = node()->GetComponent<engine::Image>();
    Node* slot = node()->parent();
    stockGraphics_ = slot ? slot->FindChild("Graphics") : nullptr;
    wasteOrderList.clear();
    undoHolder = s->FindWithTag("UndoHolder");
    // The icon may start switched off, and a scene search finds active nodes only.
    refreshImage = slot ? slot->FindChild("ResetStock") : nullptr;
    if (!refreshImage) refreshImage = s->Find("ResetStock");
    ResetState();
}

void Stock::ResetState() {
    // A draw or turn-over cut short by the new deal never completes: its
    // count and the waste order it meant to restore (cards now dealt all over
    // the table) must not reach the next draw's completion.
    noOfAnimations = 0;
    sortStock = false;
    drawHeld = false;
    wasteOrderList.clear();
    if (waste) waste->RegisterOnRefreshWasteAction({});
    RefreshStockState(true, true);
    stockLimit_ = IsDraw3() ? 3 : 1;
}

bool Stock::IsDealStillLanding() { return BoardManager::instance && BoardManager::instance->IsDealLanding(); }

void Stock::ReleaseHeldDraw() {
    if (!drawHeld) return;
    drawHeld = false;
    GetCard();
}

bool Stock::OnMessage(const std::string& message, const engine::MessageArg& arg) {
    (void)arg;
    if (message == Messages::ResetState) {
        ResetState();
        return true;
    }
    return false;
}

void Stock::OnPointerClick(const engine::PointerEventData& eventData) {
    (void)eventData;
    if (!animationQueueController) return;
    engine::Weak<Stock> self(this);
    engine::Weak<AnimationQueueController> queue(animationQueueController);
    animationQueueController->AddActionToQueue("GetCard", [self, queue] {
        if (Stock* stock = self.Get())
            stock->GetCard();
        else if (queue)
            queue->CastNextAnimation();
    });
}

// ---------------------------------------------------------------- draw

void Stock::GetCard() {
    if (!animationQueueController) return;
    if (IsDealStillLanding()) {
        // The deal's stock cards are still landing, each under the ones
        // before: a card drawn now would be one meant for later in the pass.
        // The draw holds the queue until the last one has landed.
        animationQueueController->SetAnimationStatus(AnimationStatus::inProgress);
        drawHeld = true;
        return;
    }
    if (!waste) {
        engine::Log::Error("GetCard - there is no Waste in the scene");
        animationQueueController->CastNextAnimation();
        return;
    }
    int n = IsDraw3() ? 3 : 1;
    // One completion for the waste's re-layout, plus a flip and a move per card.
    waste->RegisterOnRefreshWasteAction([this] { FinishReturnWasteAnimation(); });
    noOfAnimations = 1;
    // The stock's own cards are what this move takes: none of them counts as
    // on its way, even while the deal is still landing others on it.
    if (SaveManager::instance) SaveManager::instance->Save(node());
    AddMoves(1);
    int taken = 0;
    for (; taken < n; ++taken) {
        Card* card = PileCards::Bottom(node());
        if (!card) break;
        if (PileCards::Count(node()) == 1) RefreshStockState(false, true);
        animationQueueController->SetAnimationStatus(AnimationStatus::inProgress);
        PlayPickSound();
        card->node()->SetParent(undoHolder, true);
        card->SetReturnPoint(waste->node(), glm::vec3(0.0f));
        card->RegisterOnReverseAnimationFinishCB([this] { FinishReturnWasteAnimation(); });
        ++noOfAnimations;
        card->RotateStockCard(Constants::STOCK_FLIP_TIME);
        card->RegisterOnAnimationFinishCB([this] { FinishReturnWasteAnimation(); });
        ++noOfAnimations;
        card->MoveCard(Constants::STOCK_ANIM_TIME);
        // Still over the stock as it leaves: a second tap meant for the stock
        // must reach it (and wait in the queue), not end on the flying card.
        card->UnlockCard(false);
    }
    if (taken == 0) ReturnCardsFromWasteToStock();
}

// ---------------------------------------------------------------- turn-over

void Stock::ReturnCardsFromWasteToStock() {
    // The draw registered its completion with the waste and counted its
    // re-layout; a turn-over awaits no re-layout of the waste (and one that
    // moves nothing awaits nothing at all), so both are withdrawn, or a later
    // re-layout would end whatever request runs then.
    waste->RegisterOnRefreshWasteAction({});
    noOfAnimations = 0;
    // Every attempt uses up a pass, and the turn-over itself is no move.
    --stockLimit_;
    AddMoves(-1);
    if (IsVegasScoring() && stockLimit_ <= 0) {
        stockLimit_ = 0;
        RefreshStockState(false, true);
        if (SaveManager::instance) SaveManager::instance->RemoveLastSave();
        animationQueueController->CastNextAnimation();
        return;
    }
    // Only the cards: while a finger drags, the waste also holds an extra
    // drop target, destroyed when the drag ends.
    std::vector<Card*> cards = PileCards::Of(waste->node());
    wasteOrderList.clear();
    if (cards.empty()) {
        animationQueueController->CastNextAnimation();
        RefreshStockState(false, true);
        if (SaveManager::instance) SaveManager::instance->RemoveLastSave();
        return;
    }
    PlayPickSound();
    noOfAnimations = float(cards.size());
    animationQueueController->SetAnimationStatus(AnimationStatus::inProgress);
    sortStock = true;
    for (Card* card : cards) SendBackToStock(card);
}

// The card flies from the waste's bottom to the stock face down; its arrival
// puts it under the stock's cards, which RestoreGoodStockOrder undoes.
void Stock::SendBackToStock(Card* card) {
    wasteOrderList.push_back(card);
    card->node()->SetParent(node()->parent(), true);
    card->SetReturnPoint(node(), glm::vec3(0.0f));
    card->RegisterOnReverseAnimationFinishCB([this] { FinishReturnWasteAnimation(); });
    ++noOfAnimations;
    card->RotateStockCard(Constants::STOCK_FLIP_TIME);
    card->RegisterOnAnimationFinishCB([this] { FinishReturnWasteAnimation(); });
    card->MoveCard(Constants::STOCK_ANIM_TIME);
    card->UnlockCard(false);
}

void Stock::FinishReturnWasteAnimation() {
    // Nothing awaited: a completion left over from a draw that has ended
    // would otherwise end whatever request runs now.
    if (noOfAnimations <= 0) return;
    --noOfAnimations;
    if (noOfAnimations > 0) return;
    // The waste keeps its callback after every re-layout; a later one (a
    // hinted card landing back on it) must not reach this draw again.
    if (waste) waste->RegisterOnRefreshWasteAction({});
    RefreshStockState(false, true);
    if (sortStock) RestoreGoodStockOrder();
    if (animationQueueController) animationQueueController->CastNextAnimation();
}

// The next pass draws the cards in the order of the previous one. Each card
// recorded its place as it landed, first in the stock; the records must
// follow the new order, or the next snapshot (and the undo that restores
// the stock's recorded order from it) would hold the order of the landings.
void Stock::RestoreGoodStockOrder() {
    sortStock = false;
    for (Card* card : wasteOrderList) card->node()->SetAsLastSibling();
    wasteOrderList.clear();
    ResetStockCardsPos();
    for (Card* card : PileCards::Of(node())) card->SetLastGoodParametres();
}

// ---------------------------------------------------------------- picture and icon

void Stock::RefreshStockState(bool state, bool shouldRefreshImage) {
    if (state != _stockState) {
        _stockState = state;
        ShowStockImage(state);
    }
    if (PileCards::IsEmpty(node())) {
        ShowStockImage(false);
        _stockState = false;
    }
    if (shouldRefreshImage) RefreshStockRefreshImage();
}

void Stock::RefreshStockRefreshImage() {
    if (!refreshImage) return;
    bool active = !_stockState && (!IsVegasScoring() || stockLimit_ > 1);
    bool wasteEmpty = !waste || waste->IsWasteEmpty();
    if (PileCards::IsEmpty(node()) && wasteEmpty) active = false;
    refreshImage->SetActive(active);
}

void Stock::ShowStockImage(bool shown) {
    if (stockImage) stockImage->SetColor({1.0f, 1.0f, 1.0f, shown ? 1.0f : 0.0f});
}

void Stock::CheckStockState() { RefreshStockState(false, true); }

void Stock::ResetStockCardsPos() {
    for (const auto& child : node()->children()) child->SetLocalPosition(glm::vec3(0.0f));
}

void Stock::RefreshStockSize() {
    if (!layoutElement) layoutElement = node()->GetComponent<engine::LayoutElement>();
    if (!layoutElement) return;
    node()->SetSize({layoutElement->minWidth(), layoutElement->minHeight()});
    node()->SetLocalPosition(glm::vec3(0.0f));
}

}  // namespace klondike
