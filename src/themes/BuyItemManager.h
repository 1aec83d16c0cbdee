#pragma once
#include <functional>

#include "common/Enums.h"
#include "platform/Component.h"
#include "platform/Text.h"

namespace klondike {

// The confirm-purchase pop-up. It offers the entry ThemeManager::BuyItem put
// in its static fields: for coins when the balance covers the cost, else a
// rewarded video that earns coins.
class BuyItemManager : public engine::Component {
public:
    engine::Node* PurchaseItem = nullptr;  // the sub-panel with the buy button
    engine::Node* WatchVideo = nullptr;    // the sub-panel with the video button
    engine::Text* costText = nullptr;      // optional: says what the purchase costs

    static inline int id = 0;
    static inline int cost = 0;
    static inline Enums::ThemeItem themeItem = Enums::ThemeItem::CardFace;

    // Replaces the advertising component's rewarded video (tests, other
    // providers). Empty: AdManager's, and without an AdManager the video
    // button only closes the pop-up.
    static inline std::function<void()> showRewardedVideo;

    void OnEnable() override;
    // Bound to the buy button.
    void BuyItem();
    // Bound to the video button.
    void WatchVideoAd();

private:
    void Hide();
};

}  // namespace klondike
