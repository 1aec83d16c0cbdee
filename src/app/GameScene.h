#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/GameSceneAssets.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace klondike {

// The game scene, built in code. The object names and tags are the game's
// contract (piles Tableau1..7 and Foundation1..4, "Waste", "Stock",
// "Graphics", "ResetStock", the tags "UndoHolder", "GameCanvas", "Tableau",
// "TopGrid", "TopUI", "Colorable", "RaycastHelper", the buttons and pop-ups
// the automation presses and reports).
class GameScene {
public:
    // Builds the whole scene into scene and returns the user-interface root.
    // Every component's scene references are set before it wakes; the
    // templates the piles and the table instantiate are registered first.
    // The scene keeps its own references to the sprites; assets may go.
    static engine::Node* Build(engine::Scene& scene, const GameSceneAssets& assets);

    // The "RaycastHelper" template (a card-sized drop area that carries that
    // tag and leaves its pile's layout alone) and the card template.
    static void RegisterTemplates(const GameSceneAssets& assets);
    // A card object showing back until its Card component picks its pictures.
    static std::unique_ptr<engine::Node> BuildCard(std::shared_ptr<engine::Sprite> back);
    static std::unique_ptr<engine::Node> BuildRaycastHelper();

    // The names the dump reports as shown or hidden.
    static constexpr const char* kPopupNames[] = {"NoMoreMovesPopup", "FinishPopup", "CollectReward",
                                                  "OptionsPanel",     "AutocompletePanel", "ExitPopup",
                                                  "ShopPanel",        "BuyItemPopup", "TopBar"};

};

// Builds the game scene (see GameScene::Build).
inline engine::Node* BuildGameScene(engine::Scene& scene, const GameSceneAssets& assets) {
    return GameScene::Build(scene, assets);
}

}  // namespace klondike
