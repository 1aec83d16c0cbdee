#pragma once
#include <vector>

#include "app/GameSceneAssets.h"
#include "platform/Node.h"

namespace engine {
class GroupFader;
class Text;
}  // namespace engine

namespace klondike {

class GamePopup;

// The game scene's pop-ups, built into the detached tree: "NoMoreMovesPopup",
// "FinishPopup" (with "CollectReward"), "OptionsPanel" and "ExitPopup", each
// a window over the shared dimmer. (GamePopup is the component that reports
// one being shown; this is where they are made.)
class GameScenePopups {
public:
    struct Parts {
        engine::Node* noMoreMoves = nullptr;
        engine::Node* finish = nullptr;
        engine::Node* collectReward = nullptr;
        engine::Node* options = nullptr;
        engine::GroupFader* exitFader = nullptr;
        engine::Text* finalText = nullptr;
        std::vector<engine::Node*> panels;   // IHUD panels: built switched on, the caller switches them off
        std::vector<GamePopup*> popups;      // to be armed once the scene is set up
    };

    // Builds the four as the next children of canvas, in the order above.
    // The win pop-up hides particles with itself.
    static Parts Build(engine::Node* canvas, engine::Node* particles, const GameSceneAssets& assets);
};

}  // namespace klondike
