#pragma once
#include <vector>

#include "platform/Component.h"

namespace klondike {

class AnimationQueueController;
class IHUD;

// Owns the pop-up panels and the top bar, and resets the whole table for a
// new deal.
class UIManager : public engine::Component {
public:
    static inline UIManager* instance = nullptr;
    std::vector<IHUD*> UIScreens;
    engine::Node* TopUI = nullptr;
    bool TimeMove = true;
    int popupId = 0;
    engine::Node* option = nullptr;
    engine::Node* nomore = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void ResetGameState();
    void OnClosePopup();
    void setPopupID(int id);
    void ToggleTimeMoveOnOff();

    // Shows or hides the top bar through its group fader (the node stays active).
    void ShowTopBar(bool shown);

private:
    AnimationQueueController* animationQueueController = nullptr;
};

}  // namespace klondike
