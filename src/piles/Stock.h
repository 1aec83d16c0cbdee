#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/EventHandlers.h"
#include "platform/Image.h"
#include "platform/LayoutElement.h"

namespace klondike {

class AnimationQueueController;
class Card;
class Waste;

// The face-down pile: a tap draws one or three cards onto the waste, or turns
// the waste over when the stock is empty (limited in Vegas games).
class Stock : public engine::Component, public engine::IPointerClickHandler {
public:
    int stockLimit() const { return stockLimit_; }
    void SetStockLimit(int value) { stockLimit_ = value; }
    bool stockState() const { return _stockState; }
    engine::Node* stockGraphics() const { return stockGraphics_; }

    void Start() override;
    void ResetState();
    void OnPointerClick(const engine::PointerEventData& eventData) override;
    void GetCard();
    // The deal's last stock card has landed: a draw asked for meanwhile runs now.
    void ReleaseHeldDraw();
    void RefreshStockState(bool state, bool shouldRefreshImage);
    void RefreshStockRefreshImage();
    void CheckStockState();
    void ResetStockCardsPos();
    void RefreshStockSize();
    bool OnMessage(const std::string& message, const engine::MessageArg& arg) override;

private:
    void ReturnCardsFromWasteToStock();
    void SendBackToStock(Card* card);
    void FinishReturnWasteAnimation();
    void RestoreGoodStockOrder();
    void ShowStockImage(bool shown);
    static bool IsDealStillLanding();

    int stockLimit_ = 1;
    engine::Node* stockGraphics_ = nullptr;
    Waste* waste = nullptr;
    engine::Image* stockImage = nullptr;
    AnimationQueueController* animationQueueController = nullptr;
    engine::Node* refreshImage = nullptr;
    float noOfAnimations = 0;
    std::vector<Card*> wasteOrderList;
    engine::Node* undoHolder = nullptr;
    bool sortStock = false;
    // A draw waits for the deal's last stock card.
    bool drawHeld = false;
    bool _stockState = true;
    engine::LayoutElement* layoutElement = nullptr;
};

}  // namespace klondike
