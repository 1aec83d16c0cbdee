/*
 * Puts pointer clicks and direct presses through the same interactable check before onClick.
 */
#include "platform/Button.h"

namespace engine {

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData& data) {
    (void)data;
    Press();
}

}  // namespace engine
