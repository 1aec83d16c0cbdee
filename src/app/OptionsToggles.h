#pragma once
#include "platform/Component.h"
#include "platform/Toggle.h"

namespace klondike {

// On the options panel: every time the panel opens, its switches are set to
// the game's current state without raising their handlers, so what the
// player sees is what is in force (some settings change from other places:
// stored preferences, a restart).
class OptionsToggles : public engine::Component {
public:
    engine::Toggle* draw3 = nullptr;
    engine::Toggle* standardScore = nullptr;
    engine::Toggle* vegasScore = nullptr;
    engine::Toggle* tapToMove = nullptr;
    engine::Toggle* winningDeal = nullptr;
    engine::Toggle* sound = nullptr;
    engine::Toggle* timeMove = nullptr;

    void OnEnable() override { Refresh(); }
    void Start() override { Refresh(); }
    // Shows the current state on every switch.
    void Refresh();
};

}  // namespace klondike
