#include "themes/CoinLabel.h"

#include <string>

#include "platform/Node.h"
#include "themes/CoinManager.h"

namespace klondike {

void CoinLabel::Awake() {
    if (!label) label = node()->GetComponent<engine::Text>();
}

void CoinLabel::Refresh() {
    // SetText ignores an unchanged text, so a frame without news redraws nothing.
    if (label) label->SetText(std::to_string(CoinManager::Coins()));
}

}  // namespace klondike
