#pragma once
#include "platform/Component.h"
#include "platform/Text.h"

namespace klondike {

// A second view of the coin balance (the shop's): follows the stored balance
// while shown. CoinManager keeps only the top bar's label up to date, and a
// rewarded video can pay out while the shop is open.
class CoinLabel : public engine::Component {
public:
    engine::Text* label = nullptr;  // the node's own Text when left empty

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh();
};

}  // namespace klondike
