/*
 * Looks up the node's Selectable once on waking and asks it at each tap whether the click sound
 * may play.
 */
#include "screen/ClickableBehaviour.h"

#include "platform/Node.h"
#include "platform/Selectable.h"
#include "screen/SoundManager.h"

namespace klondike {

void ClickableBehaviour::Awake() { s = node()->GetComponent<engine::Selectable>(); }

void ClickableBehaviour::OnPointerClick(const engine::PointerEventData&) {
    // A greyed-out control stays silent.
    auto* control = dynamic_cast<engine::Selectable*>(s);
    // Without a Selectable on the node, the tap still sounds.
    if (control && !control->IsInteractable()) return;
    if (SoundManager::instance) SoundManager::instance->PlayBtnClickSound();
}

}  // namespace klondike
