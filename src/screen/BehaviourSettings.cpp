#include "screen/BehaviourSettings.h"

#include "common/Constants.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "screen/ScreenOrientationSwitcher.h"

namespace klondike {

void BehaviourSettings::Awake() {
    instance = this;
    // The whole game follows one finger: a second touch must not start a
    // second drag or steal the first one.
    engine::Input::multiTouchEnabled = false;
    canvas = node()->GetComponent<engine::Canvas>();
}

void BehaviourSettings::OnDestroy() {
    if (instance == this) instance = nullptr;
}

float BehaviourSettings::GetScaleFactor() const {
    // Without a canvas the layout units are scene units.
    return canvas ? canvas->scaleFactor() : 1.0f;
}

float BehaviourSettings::CalculateCardsOffset(float cardHeight) const {
    float spacing = ScreenOrientationSwitcher::IsPortrait() ? Constants::TABLEAU_SPACING
                                                            : Constants::LANDSCAPE_TABLEAU_SPACING;
    return cardHeight + spacing;
}

}  // namespace klondike
