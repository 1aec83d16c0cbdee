#include "undo/SaveManager.h"

#include <algorithm>
#include <memory>

#include "assist/Autocomplete.h"
#include "cards/Card.h"
#include "common/Constants.h"
#include "common/Messages.h"
#include "motion/AnimationQueueController.h"
#include "piles/Stock.h"
#include "piles/Waste.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "scoring/MatchStatistics.h"
#include "screen/SoundManager.h"

namespace klondike {

namespace {
const std::string kWasteName = "Waste";
const std::string kStockName = "Stock";

bool IsNamed(const engine::Node* node, const std::string& name) { return node && node->name() == name; }
}  // namespace

void SaveManager::Awake() {
    instance = this;
    if (engine::Scene* s = scene()) {
        animationQueueController = s->FindObjectOfType<AnimationQueueController>();
        stock = s->FindObjectOfType<Stock>();
        waste = s->FindObjectOfType<Waste>();
        undoHolder = s->FindWithTag("UndoHolder");
    }
}

void SaveManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool SaveManager::OnMessage(const std::string& message, const engine::MessageArg&) {
    if (message != Messages::ResetState) return false;
    // The card resets drop the landings a running undo waits for, so it would
    // never end and would still count as running. Its callbacks go inert here.
    // The snapshots describe the deal that ends, and are recorded in the order
    // of its card set: the next deal's set is ordered anew, so none of them may
    // be applied to it.
    ++undoSerial;
    undoRunning = false;
    noOfAnimations = 0;
    allMovesSet = false;
    cardsToAnimate.clear();
    cardsToRotate.clear();
    filteredCardList.clear();
    saveList.clear();
    return true;
}

// ---------------------------------------------------------------- the history

int SaveManager::Save(const engine::Node* moving) {
    SaveState state;
    state.id = ++lastSaveId;
    if (const MatchStatistics* statistics = MatchStatistics::instance) {
        state.moves = statistics->moves();
        state.score = statistics->score();
        state.vegasScore = statistics->vegasScore();
    }
    if (stock) {
        state.stockState = stock->stockState();
        state.stockLimit = stock->stockLimit();
    }
    // The recorded placements, not the live ones. A card still on its way
    // from earlier work (a tapped card flying, an uncovered card turning, the
    // deal's last stock cards) has recorded where it came from, and a card in
    // a pile that another is on its way into (a held card's column, whose top
    // turns over if the drop is taken) may still change; both are marked, so
    // that the undo of this move does not take that earlier work back.
    auto moved = [moving](const Card* card) { return moving && card->node()->IsChildOf(moving); };
    std::vector<const engine::Node*> awaited;
    for (const Card* card : gameCardsSet)
        if (!moved(card) && card->IsHeadingFor(card->parentToReturnTo)) awaited.push_back(card->parentToReturnTo);
    state.cardsInfo.reserve(gameCardsSet.size());
    for (Card* card : gameCardsSet) {
        bool awaitedPile = std::find(awaited.begin(), awaited.end(), card->node()->parent()) != awaited.end();
        bool onItsWay = !moved(card) && (!card->IsAtRest() || awaitedPile);
        state.cardsInfo.emplace_back(card->lastGoodParametres, card, onItsWay);
    }
    saveList.push_back(std::move(state));
    return lastSaveId;
}

void SaveManager::RemoveLastSave() {
    if (!saveList.empty()) saveList.pop_back();
}

void SaveManager::RemoveSave(int id) {
    auto found = std::find_if(saveList.begin(), saveList.end(), [id](const SaveState& s) { return s.id == id; });
    if (found != saveList.end()) saveList.erase(found);
}

void SaveManager::TryUndo() {
    if (!animationQueueController) {
        engine::Log::Error("There is no AnimationQueueController for undo");
        return;
    }
    // A card held by the finger (an undo key pressed mid-drag) has not moved
    // yet, and the undo would send it back under the finger; like a drag
    // during an undo, the request is refused. So is one during autocomplete.
    if (Autocomplete::IsAnyRunning() ||
        std::any_of(gameCardsSet.begin(), gameCardsSet.end(), [](const Card* card) { return card->isOnDrag; }))
        return;
    animationQueueController->AddActionToQueue("Undo", [self = engine::Weak<SaveManager>(this)] {
        if (self) self->Undo();
    });
}

void SaveManager::ClearSaveList() {
    saveList.clear();
    RememberCardParameters();
}

void SaveManager::SetGameCardsSet(const std::vector<engine::Node*>& cardObjects) {
    gameCardsSet.clear();
    for (const engine::Node* object : cardObjects)
        if (Card* card = object ? object->GetComponent<Card>() : nullptr) gameCardsSet.push_back(card);
}

// ---------------------------------------------------------------- the undo

void SaveManager::Undo() {
    if (!animationQueueController || !stock || !waste) {
        engine::Log::Error("Undo needs the queue, the stock and the waste");
        if (animationQueueController) animationQueueController->CastNextAnimation();
        return;
    }
    // Queued before autocomplete began: its run owns the table now.
    if (Autocomplete::IsAnyRunning()) {
        animationQueueController->CastNextAnimation();
        return;
    }
    // A fresh count; nothing of an earlier refresh may end this undo.
    ++undoSerial;
    noOfAnimations = 0;
    waste->RegisterOnRefreshWasteAction({});
    allMovesSet = false;
    animationQueueController->SetAnimationStatus(AnimationStatus::inProgress);

    // Nothing to take back: release the queue at once.
    if (saveList.empty()) {
        engine::Log::Info("No moves to undo");
        animationQueueController->CastNextAnimation();
        allMovesSet = true;
        return;
    }
    undoRunning = true;

    // The newest snapshot.
    cardsToAnimate.clear();
    cardsToRotate.clear();
    undoneState = saveList.back();
    const SaveState& snapshot = undoneState;

    // The numbers as they were before the move (the clock is not restored).
    if (MatchStatistics* statistics = MatchStatistics::instance) {
        statistics->SetScore(snapshot.score);
        statistics->SetMoves(snapshot.moves);
        statistics->SetVegasScore(snapshot.vegasScore);
    }
    stock->SetStockLimit(snapshot.stockLimit);

    // Every card: put back in place, or marked to fly back.
    size_t count = std::min(gameCardsSet.size(), snapshot.cardsInfo.size());
    for (size_t i = 0; i < count; ++i) RestoreCard(gameCardsSet[i], snapshot.cardsInfo[i]);

    // Drop the snapshot, send the cards off, restore the stock's picture state.
    saveList.pop_back();
    AnimCards();
    stock->RefreshStockState(snapshot.stockState, false);

    // Every animation has been started; with none (or all already done)
    // the undo ends here.
    allMovesSet = true;
    TryFinishUndo();
}

void SaveManager::RestoreCard(Card* card, const CardInfo& info) {
    engine::Node* cardNode = card->node();
    engine::Node* recordedParent = info.GetParent();
    // An undo may need a card that was switched off.
    cardNode->SetActive(true);
    // Work that was under way before the move goes on (or has ended) where it
    // takes the card; the move did not touch it.
    if (info.IsOnItsWay()) return;
    // A card that was turned since (or goes back to the stock face up) turns back over.
    CheckIfCardNeedRotateAnim(card, info);
    if (!recordedParent) {
        engine::Log::Error("Undo snapshot has no pile for " + cardNode->name());
        return;
    }
    // Where the card lay, in scene coordinates.
    glm::vec3 recorded = recordedParent->TransformPoint(info.GetPos());
    if (cardNode->parent() != recordedParent) {
        // It moved to another pile: it flies back.
        bool known = std::any_of(cardsToAnimate.begin(), cardsToAnimate.end(),
                                 [card](const auto& entry) { return entry.first == card; });
        if (known) {
            engine::Log::Error("Dictionary has already key " + cardNode->name());
        } else {
            card->lastGoodParametres.lastCardAbove = info.GetCardAbove();
            card->SetReturnPoint(recordedParent, recorded - recordedParent->position());
            cardsToAnimate.emplace_back(card, info);
        }
    } else {
        // Same pile: only its height is put back. The card keeps its place
        // among its siblings; re-parenting would move it to the top of the pile.
        glm::vec3 now = cardNode->position();
        cardNode->SetPosition({now.x, recorded.y, now.z});
    }
    // Let the pile lay itself out again.
    if (engine::Node* parent = cardNode->parent()) parent->SendMessage(Messages::RefreshZone, {}, false);
}

bool SaveManager::CheckIfCardNeedRotateAnim(Card* card, const CardInfo& info) {
    card->RegisterOnReverseAnimationFinishCB({});
    bool backToStock = stock && info.GetParent() == stock->node();
    if ((backToStock && !card->isReversed()) || card->isReversed() != info.GetReversed()) {
        cardsToRotate.push_back(card);
        return true;
    }
    return false;
}

std::vector<CardInfo> SaveManager::FilterCardsToAnimate(const std::vector<std::pair<Card*, CardInfo>>& entries) {
    std::vector<CardInfo> toWaste;
    std::vector<CardInfo> toStock;
    std::vector<CardInfo> lowestPerPile;     // in the order the piles were first met
    std::vector<engine::Node*> pilesMet;     // parallel to lowestPerPile
    for (const auto& [card, info] : entries) {
        engine::Node* pile = info.GetParent();
        // Waste and stock cards each fly on their own.
        if (IsNamed(pile, kWasteName)) {
            toWaste.push_back(info);
            continue;
        }
        if (IsNamed(pile, kStockName)) {
            toStock.push_back(info);
            continue;
        }
        // Elsewhere only the lowest card flies; it carries the others.
        auto met = std::find(pilesMet.begin(), pilesMet.end(), pile);
        if (met == pilesMet.end()) {
            pilesMet.push_back(pile);
            lowestPerPile.push_back(info);
            continue;
        }
        CardInfo& kept = lowestPerPile[size_t(met - pilesMet.begin())];
        if (info.GetChildOrder() < kept.GetChildOrder()) kept = info;
    }
    // Waste, then stock in reverse (each landing goes first in the stock, so
    // the reverse order rebuilds it), then the other piles.
    std::vector<CardInfo> result = std::move(toWaste);
    result.insert(result.end(), toStock.rbegin(), toStock.rend());
    result.insert(result.end(), lowestPerPile.begin(), lowestPerPile.end());
    return result;
}

std::function<void()> SaveManager::OnceThisUndo(void (SaveManager::*step)()) {
    auto fired = std::make_shared<bool>(false);
    return [self = engine::Weak<SaveManager>(this), serial = undoSerial, fired, step] {
        if (*fired || !self || !self->undoRunning || self->undoSerial != serial) return;
        *fired = true;
        ((*self).*step)();
    };
}

void SaveManager::AnimCards() {
    // What flies, and how many completions to wait for.
    filteredCardList = FilterCardsToAnimate(cardsToAnimate);
    refreshWaste = false;
    noOfAnimations += int(filteredCardList.size());
    // Cards to and from the stock fly slower and end with a waste re-layout.
    engine::Node* stockNode = stock->node();
    for (const CardInfo& info : filteredCardList) {
        Card* card = info.GetCard();
        engine::Node* cardNode = card->node();
        card->RegisterOnAnimationFinishCB(OnceThisUndo(&SaveManager::FinishUndoAnimation));
        float time = Constants::MOVE_ANIM_TIME;
        if (info.GetParent() == stockNode || cardNode->parent() == stockNode) {
            refreshWaste = true;
            time = Constants::UNDO_STOCK_ANIM_TIME;
        } else {
            card->ParentCardsBelow();
        }
        if (SoundManager::instance) SoundManager::instance->PlayPickCardSound();
        if (undoHolder) cardNode->SetParent(undoHolder, true);
        card->MoveCard(time);
    }
    // The turns.
    RotateCards();
}

void SaveManager::RotateCards() {
    for (Card* card : cardsToRotate) {
        if (SoundManager::instance) SoundManager::instance->PlayReverseCardSound();
        card->RegisterOnReverseAnimationFinishCB(OnceThisUndo(&SaveManager::FinishUndoAnimation));
        ++noOfAnimations;
        card->RotateCard(Constants::ANIM_TIME);
    }
}

void SaveManager::FinishUndoAnimation() {
    --noOfAnimations;
    TryFinishUndo();
}

void SaveManager::TryFinishUndo() {
    // Wait for the last completion, and for the undo to have started them all.
    if (noOfAnimations > 0 || !allMovesSet || !undoRunning) return;
    // Flights that end in the same frame land in the order they started; the
    // waste appends each card and the stock puts each first, so the landings
    // alone rebuild neither pile's order in every case (a three-card draw, a
    // turned-over waste). Both piles take their recorded order back here, before
    // the waste lays itself out.
    RestoreRecordedOrder(waste->node());
    RestoreRecordedOrder(stock->node());
    // Nothing went through the stock: done.
    if (!refreshWaste) {
        CastNextAnimation();
        return;
    }
    // The waste re-lays its cards first; its refresh ends the undo.
    waste->RegisterOnRefreshWasteAction(OnceThisUndo(&SaveManager::CastNextAnimation));
    waste->RefreshChildren();
    stock->ResetStockCardsPos();
}

void SaveManager::RestoreRecordedOrder(engine::Node* pile) {
    std::vector<std::pair<int, engine::Node*>> recorded;
    std::vector<int> slots;  // the places those cards hold in the pile now
    size_t count = std::min(gameCardsSet.size(), undoneState.cardsInfo.size());
    for (size_t i = 0; i < count; ++i) {
        const CardInfo& info = undoneState.cardsInfo[i];
        engine::Node* cardNode = gameCardsSet[i]->node();
        if (info.IsOnItsWay() || info.GetParent() != pile || cardNode->parent() != pile) continue;
        recorded.emplace_back(info.GetChildOrder(), cardNode);
        slots.push_back(cardNode->GetSiblingIndex());
    }
    // Only those places are dealt out again: a card with no record in this
    // pile (one that arrived on its own way meanwhile) keeps its place.
    std::stable_sort(recorded.begin(), recorded.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::sort(slots.begin(), slots.end());
    std::vector<engine::Node*> order;
    for (const auto& child : pile->children()) order.push_back(child.get());
    for (size_t k = 0; k < recorded.size(); ++k) order[size_t(slots[k])] = recorded[k].second;
    for (size_t i = 0; i < order.size(); ++i) order[i]->SetSiblingIndex(int(i));
}

void SaveManager::CastNextAnimation() {
    noOfAnimations = 0;
    undoRunning = false;
    RememberCardParameters();
    if (stock) stock->RefreshStockState(false, true);
    if (animationQueueController) animationQueueController->CastNextAnimation();
}

void SaveManager::RememberCardParameters() {
    for (Card* card : gameCardsSet) card->SetLastGoodParametres();
}

}  // namespace klondike
