#include "assist/HintDimScreen.h"

namespace klondike {

// Not the shared dimmer, and the hint show covers the top bar too.
void HintDimScreen::Awake() { TakeFader(); }

}  // namespace klondike
