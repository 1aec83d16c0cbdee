#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/WatchedFlag.h"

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

    WatchedFlag interactable = true;
    void SetInteractable(bool on);

    // Would react to the player now: enabled on an active node, its own
    // switch on, and every group fader above it interactable.
    bool IsInteractable() const;

    // The state the pointer and the switches give now, and the one drawn.
    State CurrentState() const;
    State shownState() const { return shown_; }

    void OnEnable() override { Show(CurrentState()); }
    void Update() override;

private:
    // What the state is worked out from: a frame in which none of it
    // changed has nothing to work out (a control at rest asks no ancestor).
    struct Inputs {
        uint64_t tree = 0, flags = 0;
        const EventSystem* events = nullptr;
        EventSystem::PointerState pointer;
        bool operator==(const Inputs&) const = default;
    };
    static Inputs InputsNow();
    void Show(State state);
    glm::vec4 ColorOf(State state) const;

    State shown_ = State::Normal;
    Inputs seen_;
};

}  // namespace engine
