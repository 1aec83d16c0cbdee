#pragma once
#include "platform/Component.h"

namespace klondike {

// Shrinks its node (never grows it) so that its rectangle, plus a margin,
// fits inside its parent's: a pop-up window laid out for the portrait canvas
// stays whole on a landscape screen.
class FitToParent : public engine::Component {
public:
    float margin = 40.0f;   // kept free at the sides, in the parent's units
    float topMargin = 90.0f;  // the top bar's strip stays clear

    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
};

}  // namespace klondike
