#include "platform/Selectable.h"

#include "platform/Graphic.h"
#include "platform/GroupFader.h"
#include "platform/Node.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (on == interactable) return;
    interactable = on;
    // Controls may be drawn dimmed when off.
    Graphic::MarkChanged();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupFader::EffectiveInteractable(node());
}

}  // namespace engine
