#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"

namespace engine {

// The base of the controls a player can use (Button, Toggle): the
// interactable switch they share, and the feedback every control gives. Each
// frame it works out its state from the event system and tints every graphic
// on its node and below with that state's colour, so any control built from
// images and labels answers the pointer without code of its own.
class Selectable : public Component {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    // Multiplied into the graphics' own colours.
    struct ColorBlock {
        glm::vec4 normal{1, 1, 1, 1};
        glm::vec4 highlighted{0.86f, 0.86f, 0.86f, 1};  // a mouse over it
        glm::vec4 pressed{0.62f, 0.62f, 0.62f, 1};      // held down, pointer still on it
        glm::vec4 disabled{0.5f, 0.5f, 0.5f, 0.55f};    // greyed: not interactable
    };
    ColorBlock colors;

    bool interactable = true;
    void SetInteractable(bool on);

    // Would react to the player now: enabled on an active node, its own
    // switch on, and every group fader above it interactable.
    bool IsInteractable() const;

    // The state the pointer and the switches give now, and the one drawn.
    State CurrentState() const;
    State shownState() const { return shown_; }

    void OnEnable() override { Show(CurrentState()); }
    void Update() override { Show(CurrentState()); }

private:
    void Show(State state);
    glm::vec4 ColorOf(State state) const;

    State shown_ = State::Normal;
};

}  // namespace engine
