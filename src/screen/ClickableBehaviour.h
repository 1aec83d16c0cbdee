#pragma once
#include "platform/Component.h"
#include "platform/EventHandlers.h"

namespace klondike {

// On a tappable control: plays the click sound when the control takes the tap.
class ClickableBehaviour : public engine::Component, public engine::IPointerClickHandler {
public:
    void Awake() override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;

private:
    engine::Component* s = nullptr;  // the Button or Toggle of this node
};

}  // namespace klondike
