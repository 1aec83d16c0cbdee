#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "assist/HintPossibilities.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace klondike {

class AnimationQueueController;
class Card;
class HintDimScreen;
class Stock;
class Waste;

// Finds every possible move and shows them one by one over the dimmed table;
// the same search tells the game flow whether any move is left.
class HintManager : public engine::Component {
public:
    struct HintMove {
        Card* card = nullptr;
        glm::vec3 offset{0};
        engine::Node* destParent = nullptr;
        bool parentCardsBelow = false;
        engine::Node* customHintElement = nullptr;
    };

    static inline HintManager* instance = nullptr;

    std::unique_ptr<HintPossibilities> hintPossibilities;
    std::deque<HintMove> hintMoves;
    bool isInHintMode = false;
    Card* currentCard = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Answers ResetState: a show running when a new deal starts is abandoned.
    bool OnMessage(const std::string& message, const engine::MessageArg& arg) override;

    void TryHint();
    void OnHint();
    bool SearchForPossibilitiesOfMove(bool searchAllStockAndWaste);
    void StopHintMode();
    static bool CardsAreInTheSameColor(const Card* c1, const Card* c2);
    static bool CardHasNextValue(const Card* previousCard, const Card* nextCard);
    static bool CardsHaveDifferentParents(const engine::Node* p1, const engine::Node* p2);
    static float CalculateCardsOffset(float cardHeight);

private:
    void AddFoundationMoves(const std::vector<Card*>& cards);
    void AddTableauMoves(const std::vector<Card*>& cards);
    void AddStockHint();
    // The deal's stock cards are still landing: lifting the stock's next card
    // now would put it back among cards that landed after it. The request
    // holds the queue until the last one has landed, then shows.
    engine::Routine HoldUntilDealt();
    void DelayedHint();
    // The move's card still lies as the search found it (see the .cpp).
    bool CanShow(const HintMove& move) const;
    // A card is held by the finger.
    bool IsCardHeld() const;
    void ShowCardMove(const HintMove& move);
    void ShowHighlight(engine::Node* element);
    void RunHint();
    void FinishHintAnim();

    engine::Node* undoHolder = nullptr;
    Stock* stock = nullptr;
    Waste* waste = nullptr;
    AnimationQueueController* animationQueueController = nullptr;
    HintDimScreen* dimScreen = nullptr;
    bool showRunning_ = false;         // between OnHint's start of a show and its finish
    const Card* awaitedCard_ = nullptr;  // the card whose landing moves the show on
    unsigned show_ = 0;                // bumped per show: late timers of an older one do nothing
    // The frame the show began: a click pressed and released within it
    // started the show and is no tap that stops it.
    std::int64_t showStartFrame_ = -1;
    engine::RoutineHandle hold_;
};

}  // namespace klondike
