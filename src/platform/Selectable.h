#pragma once
#include "platform/Component.h"

namespace engine {

// The base of the controls a player can use (Button, Toggle): the
// interactable switch they share.
class Selectable : public Component {
public:
    bool interactable = true;
    void SetInteractable(bool on);

    // Would react to the player now: enabled on an active node, its own
    // switch on, and every group fader above it interactable.
    bool IsInteractable() const;
};

}  // namespace engine
