#include "screen/IHUD.h"

#include "platform/Node.h"
#include "screen/DimScreen.h"

namespace klondike {

void IHUD::Start() {
    // The UI manager activates every panel at creation so that everything in
    // it wakes; a panel then takes itself out of sight before the first
    // frame's updates, unless something asked to show it meanwhile.
    if (!showRequested_) node()->SetActive(false);
}

void IHUD::SetActive(bool state) {
    showRequested_ = state;
    node()->SetActive(state);
}

void IHUD::OnShow() {
    if (DimScreen::instance) DimScreen::instance->MakeScreenDark(0.65f);
    SetActive(true);
}

void IHUD::OnBack() {
    if (DimScreen::instance) DimScreen::instance->MakeScreenLight(0.0f);
    SetActive(false);
}

}  // namespace klondike
