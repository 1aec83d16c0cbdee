#include "themes/BuyItemManager.h"

#include "platform/Node.h"
#include "promo/AdManager.h"
#include "screen/IHUD.h"
#include "themes/CoinManager.h"
#include "themes/ThemeItem.h"
#include "themes/ThemeManager.h"

namespace klondike {

void BuyItemManager::OnEnable() {
    // Both first, so exactly one sub-panel shows whatever state the pop-up was left in.
    if (PurchaseItem) PurchaseItem->SetActive(false);
    if (WatchVideo) WatchVideo->SetActive(false);
    bool shortOfCoins = CoinManager::Coins() < cost;
    if (engine::Node* offer = shortOfCoins ? WatchVideo : PurchaseItem) offer->SetActive(true);
    if (costText) costText->SetText(ThemeItem::PriceLabel(cost));
}

void BuyItemManager::BuyItem() {
    // The pop-up offered the video instead; a stray press buys nothing.
    if (CoinManager::Coins() < cost) return;
    // Coins are taken only where the purchase can be recorded: without the
    // shop, or for a kind with no bought list, they would be lost for nothing.
    ThemeManager* shop = ThemeManager::instance;
    if (!shop || ThemeManager::BoughtListKey(themeItem).empty()) {
        Hide();
        return;
    }
    CoinManager::SetCoins(CoinManager::Coins() - cost);
    shop->AddToBoughtItemList(id, themeItem);
    shop->Apply(id, themeItem);
    Hide();
}

void BuyItemManager::WatchVideoAd() {
    // The coins arrive later, when the video pays out; the player then taps the entry again.
    if (showRewardedVideo)
        showRewardedVideo();
    else if (AdManager::instance)
        AdManager::instance->ShowVideoAd();
    Hide();
}

void BuyItemManager::Hide() {
    // The shop panel under the pop-up keeps the table dimmed: only this goes.
    if (auto* hud = node()->GetComponent<IHUD>())
        hud->SetActive(false);
    else
        node()->SetActive(false);
}

}  // namespace klondike
