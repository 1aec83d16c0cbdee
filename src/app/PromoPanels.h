#pragma once
#include <memory>

#include "app/GameSceneAssets.h"
#include "platform/Node.h"

namespace klondike {

class MoreGames;

// The promotion's part of the game scene, added to the tree before it joins
// the scene (so every reference is set before anything wakes):
//   - on the exit pop-up ("ExitPopup" and its "Window"): MoreGames, the list
//     of other apps ("MoreGamesList", entries "AppEntry"), its spinner, and
//     the "RateUsBtn" and "OtherAppsBtn" buttons;
//   - on a canvas of its own above everything ("AdsCanvas"): AdManager and
//     the house-advert panels "HouseAdInterstitial" and "HouseAdRewarded".
class PromoPanels {
public:
    // Both parts under uiRoot. A missing exit pop-up is logged; the adverts
    // are built anyway.
    static void Build(engine::Node* uiRoot, const GameSceneAssets& assets);

    // The more-games list on the exit pop-up: MoreGames joins the pop-up node,
    // whose fader is the panel's own. Null (and a log line) without one.
    static MoreGames* BuildMoreGames(engine::Node* exitPopup, const GameSceneAssets& assets);
    // AdManager and the two house-advert panels, on a new canvas under parent.
    static engine::Node* BuildAdvertising(engine::Node* parent, const GameSceneAssets& assets);
    // One entry of the list: an AppData with its icon and name, tapped as a button.
    static std::unique_ptr<engine::Node> BuildAppEntry(std::shared_ptr<engine::Sprite> placeholder);

    static constexpr float kRewardedCountdown = 5.0f;  // seconds before the video can be closed
    static constexpr int kAdsSortOrder = 10;           // above the game and the top bar

    static constexpr const char* kNoExitPopupLine = "PromoPanels: there is no exit pop-up for the more games";
};

}  // namespace klondike
