#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/WatchedFlag.h"

namespace engine {

// Something the renderer draws in its node's rectangle and the event system
// can hit: the base of Image and Text.
class Graphic : public Component {
public:
    glm::vec4 color{1, 1, 1, 1};
    // Multiplied into color when drawn; a control above sets it to show its
    // hover, pressed or disabled state, leaving color to the game.
    glm::vec4 tint{1, 1, 1, 1};
    WatchedFlag raycastTarget = true;
    // Part of the backdrop: the graphics at the very bottom of the drawing
    // order that seldom change (the table under the cards). The renderer may
    // keep them drawn in an image; only an unbroken run from the first
    // graphic drawn counts.
    bool backdrop = false;

    // Bumped by anything that changes how the graphic looks, so the shell
    // can tell whether a redraw is needed.
    static inline unsigned long changeCounter = 0;
    static void MarkChanged() { ++changeCounter; }

    void SetColor(glm::vec4 c) {
        color = c;
        MarkChanged();
    }
};

}  // namespace engine
