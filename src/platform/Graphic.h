#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Watched.h"
#include "platform/WatchedFlag.h"

namespace engine {

// Everything that decides how a graphic looks, apart from its node's
// placement and the text of a label: counted so that the renderer can keep
// the last frame's drawing while none of it changed.
struct LookChanges {
    static inline uint64_t changes = 0;
};
template <typename T>
using Look = Watched<T, LookChanges>;

// Something the renderer draws in its node's rectangle and the event system
// can hit: the base of Image and Text.
class Graphic : public Component {
public:
    Look<glm::vec4> color{glm::vec4{1, 1, 1, 1}};
    // Multiplied into color when drawn; a control above sets it to show its
    // hover, pressed or disabled state, leaving color to the game.
    Look<glm::vec4> tint{glm::vec4{1, 1, 1, 1}};
    WatchedFlag raycastTarget = true;
    // Part of the backdrop: the graphics at the very bottom of the drawing
    // order that seldom change (the table under the cards). The renderer may
    // keep them drawn in an image; only an unbroken run from the first
    // graphic drawn counts.
    Look<bool> backdrop = false;

    // Counts every change to a Look field of any graphic.
    static uint64_t LookStamp() { return LookChanges::changes; }

    void SetColor(glm::vec4 c) { color = c; }

    // Which of the two it is: the renderer asks for every graphic in every
    // frame it builds, and a cast to find out cost more than the drawing of
    // a resting card.
    enum class Kind : uint8_t { Image, Text };
    Kind kind() const { return kind_; }

protected:
    explicit Graphic(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
};

}  // namespace engine
