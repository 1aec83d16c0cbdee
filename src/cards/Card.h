#pragma once
#include <functional>
#include <memory>

#include "cards/Draggable.h"
#include "common/Enums.h"
#include "platform/EventHandlers.h"
#include "platform/Image.h"
#include "platform/Sprite.h"

namespace klondike {

// The playing card: identity, face and back, flips, reset and taps.
class Card : public Draggable, public engine::IPointerClickHandler {
public:
    Enums::CardColor cardColor = Enums::CardColor::clubs;  // the suit; isRed() gives the colour
    Enums::CardValue cardValue = Enums::CardValue::Ace;
    int cardID = 0;

    bool isRed() const { return cardColor == Enums::CardColor::diamonds || cardColor == Enums::CardColor::hearts; }
    bool isReversed() const { return _isReversed; }
    void SetIsReversed(bool reversed);

    void RotateCard(float time);
    void RotateStockCard(float time);
    void RegisterOnReverseAnimationFinishCB(std::function<void()> cb);
    void FlipCard();
    void FinishFlipCardAnim();
    void ResetCardPositionAndRotation();
    void KillAllAnimations();
    void RefreshCardFaces();
    void RefreshCardBack();
    void ClickOnCard();
    void ResetState();
    // The card is the waste's top card or lies in a tableau column.
    bool CheckIfCardHasProperParent() const;
    bool TryStopParentAnimation();
    bool IsPileExpectingCard() const;

    void BeginDrag(const engine::PointerEventData* eventData) override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;
    bool OnMessage(const std::string& message, const engine::MessageArg& arg) override;
    void Start() override;

    engine::Image* cardImage = nullptr;
    std::shared_ptr<engine::Sprite> cardFrontSprite;
    std::shared_ptr<engine::Sprite> cardBackSprite;

private:
    void SetReversedState(bool reversed) override { SetIsReversed(reversed); }
    engine::Routine StockFlip(float time);
    void ShowCurrentSide();
    // Scale (1, 1, 1) and no rotation.
    void LayFlat();
    std::function<void()> OnReverseAnimationFinishCB;
};

}  // namespace klondike
