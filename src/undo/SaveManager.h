#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "undo/SaveState.h"

namespace klondike {

class AnimationQueueController;
class Card;
class Stock;
class Waste;

// The undo history: a stack of table snapshots, and the animated undo that
// sends every card that moved since the newest snapshot back.
class SaveManager : public engine::Component {
public:
    static inline SaveManager* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // Answers ResetState: an undo running when a new deal starts is abandoned
    // and the history of the deal that ends is dropped.
    bool OnMessage(const std::string& message, const engine::MessageArg& arg) override;

    // Pushes a snapshot and returns its id. `moving` holds the cards the move
    // itself takes (a lifted card with the cards it carries, the stock a draw
    // takes from): they lie where they rested, whatever else is on its way.
    int Save(const engine::Node* moving = nullptr);
    void RemoveLastSave();
    // Drops the snapshot with that id if the history still holds it.
    void RemoveSave(int id);
    void TryUndo();
    void Undo();
    void ClearSaveList();
    void SetGameCardsSet(const std::vector<engine::Node*>& cardObjects);
    size_t SaveCount() const { return saveList.size(); }
    const std::vector<SaveState>& history() const { return saveList; }
    // An undo has started and has not ended yet.
    bool IsUndoing() const { return undoRunning; }

    // The cards an undo actually flies, in flight order: those going back to
    // the waste, then those going back to the stock in reverse, then one per
    // other recorded pile (the lowest; the cards above it travel with it).
    static std::vector<CardInfo> FilterCardsToAnimate(const std::vector<std::pair<Card*, CardInfo>>& entries);

private:
    bool CheckIfCardNeedRotateAnim(Card* card, const CardInfo& info);
    void RestoreCard(Card* card, const CardInfo& info);
    void TryFinishUndo();
    void RestoreRecordedOrder(engine::Node* pile);
    std::function<void()> OnceThisUndo(void (SaveManager::*step)());
    void AnimCards();
    void RotateCards();
    void FinishUndoAnimation();
    void CastNextAnimation();
    void RememberCardParameters();

    std::vector<SaveState> saveList;
    std::vector<Card*> gameCardsSet;
    Stock* stock = nullptr;
    Waste* waste = nullptr;
    engine::Node* undoHolder = nullptr;
    std::vector<std::pair<Card*, CardInfo>> cardsToAnimate;  // insertion order
    std::vector<Card*> cardsToRotate;
    std::vector<CardInfo> filteredCardList;
    AnimationQueueController* animationQueueController = nullptr;
    int noOfAnimations = 0;
    bool allMovesSet = false;
    bool refreshWaste = false;
    // Callbacks left on cards by an earlier undo must not end a later one (or
    // release the queue for another request): each answers once, and only
    // while its own undo runs.
    bool undoRunning = false;
    int undoSerial = 0;
    int lastSaveId = 0;
    // The snapshot the running undo restores.
    SaveState undoneState;
};

}  // namespace klondike
