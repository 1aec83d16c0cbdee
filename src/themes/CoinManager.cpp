#include "themes/CoinManager.h"

#include <string>

#include "common/Constants.h"
#include "platform/Prefs.h"

namespace klondike {

int CoinManager::Coins() { return engine::Prefs::Current().GetInt(COIN, 0); }

void CoinManager::SetCoins(int value) {
    engine::Prefs::Current().SetInt(COIN, value <= 0 ? 0 : value);
    // The label shows what the store now holds, not the requested value.
    if (instance && instance->coinText) instance->coinText->SetText(std::to_string(Coins()));
}

void CoinManager::Awake() {
    // Erasing comes first so that an erased store is greeted as a first start.
    if (DeleteAllKey) engine::Prefs::Current().DeleteAll();
    instance = this;
    auto& prefs = engine::Prefs::Current();
    if (prefs.GetInt(FIRST, 0) == 0) {
        prefs.SetInt(FIRST, 1);
        SetCoins(Constants::INIT_COIN);
    }
    if (coinText) coinText->SetText(std::to_string(Coins()));
}

void CoinManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace klondike
