/*
 * Turns the pointer and the switches into one of four states and tints the graphics to match.
 * Update takes a snapshot of what the state depends on and goes on to CurrentState and Show only
 * when it differs from the last one. SetInteractable and OnEnable call Show directly and leave the
 * snapshot alone.
 */
#include "platform/Selectable.h"

#include "platform/EventSystem.h"
#include "platform/Graphic.h"
#include "platform/GroupFader.h"
#include "platform/Node.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (on == interactable) return;
    interactable = on;
    // Greyed at once, not a frame later: the frame that switches it may be drawn.
    if (isActiveAndEnabled()) Show(CurrentState());
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupFader::EffectiveInteractable(node());
}

Selectable::Inputs Selectable::InputsNow() {
    const EventSystem* events = EventSystem::current();
    return {Node::StructureStamp(), WatchedFlag::Changes(), events,
            events ? events->pointerState() : EventSystem::PointerState{}};
}

void Selectable::Update() {
    const Inputs now = InputsNow();
    if (now == seen_) return;
    seen_ = now;
    Show(CurrentState());
}

Selectable::State Selectable::CurrentState() const {
    // Disabled is settled first, so a greyed control under the pointer neither lights nor darkens.
    if (!IsInteractable()) return State::Disabled;
    const EventSystem* events = EventSystem::current();
    if (!events || !events->IsPointerOver(node())) return State::Normal;
    // Reached only with the pointer over the node: a press that slides off shows Normal, and
    // Pressed again if it comes back still held.
    if (events->IsPressing(node())) return State::Pressed;
    // Another control's press passing over this one does not light it.
    return events->pressed() ? State::Normal : State::Highlighted;
}

glm::vec4 Selectable::ColorOf(State state) const {
    switch (state) {
    case State::Highlighted: return colors.highlighted;
    case State::Pressed: return colors.pressed;
    case State::Disabled: return colors.disabled;
    case State::Normal: break;
    }
    return colors.normal;
}

void Selectable::Show(State state) {
    if (state == shown_) return;
    shown_ = state;
    const glm::vec4 tint = ColorOf(state);
    for (Graphic* graphic : node()->GetComponentsInChildren<Graphic>(true)) graphic->tint = tint;
}

}  // namespace engine
