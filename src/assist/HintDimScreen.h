#pragma once
#include "screen/DimScreen.h"

namespace klondike {

// The dimmer of the hint show: it only takes its fader, does not become the
// shared dimmer and keeps no watch on the top bar.
class HintDimScreen : public DimScreen {
public:
    void Awake() override;
    void Update() override {}
};

}  // namespace klondike
