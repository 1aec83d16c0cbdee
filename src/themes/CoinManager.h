#pragma once
#include "platform/Component.h"
#include "platform/Text.h"

namespace klondike {

// The coin balance, its label and the first-start grant.
class CoinManager : public engine::Component {
public:
    static inline CoinManager* instance = nullptr;
    static constexpr const char* COIN = "coin";
    static constexpr const char* FIRST = "first";
    engine::Text* coinText = nullptr;
    bool DeleteAllKey = false;

    static int Coins();
    static void SetCoins(int value);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace klondike
