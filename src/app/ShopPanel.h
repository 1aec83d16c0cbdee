#pragma once
#include <vector>

#include "app/GameSceneAssets.h"
#include "platform/Node.h"
#include "themes/Themes.h"

namespace klondike {

class ThemeManager;

// The theme shop's part of the game scene: the "ShopPanel" pop-up with its
// coin display and the lists of card faces, card backs and backgrounds, the
// "BuyItemPopup" confirm pop-up above it, and the ThemeManager that runs them
// (on a node of its own that stays active, so that it applies the stored
// background before the first frame even while the shop is closed).
class ShopPanel {
public:
    struct Parts {
        engine::Node* shop = nullptr;
        engine::Node* buyPopup = nullptr;
        ThemeManager* manager = nullptr;
    };

    // Builds everything as the last children of parent (the game canvas,
    // above the dimmer). Meant for the detached tree, before the UI manager
    // wakes: both pop-ups are built switched off, as the other panels are.
    static Parts Build(engine::Node* parent, const GameSceneAssets& assets);
    // Shows the shop panel of the scene that node belongs to (the shop button).
    static void Open(engine::Node* node);

    // The scene's record lists: ids are positions, previews from the assets.
    static std::vector<Themes> CardFaceRecords(const GameSceneAssets& assets);
    static std::vector<Themes> CardBackRecords(const GameSceneAssets& assets);
    static std::vector<Themes> BackgroundRecords();

    static constexpr const char* kShopName = "ShopPanel";
    static constexpr const char* kBuyPopupName = "BuyItemPopup";
};

// Builds the shop under parent (see ShopPanel::Build).
inline engine::Node* BuildShopPanel(engine::Node* parent, const GameSceneAssets& assets) {
    return ShopPanel::Build(parent, assets).shop;
}

}  // namespace klondike
