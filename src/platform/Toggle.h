#pragma once
#include "platform/Callbacks.h"
#include "platform/EventHandlers.h"
#include "platform/Selectable.h"
#include "platform/Weak.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off control: a tap flips it. In a ToggleGroup, turning one toggle on
// turns the others off, and unless the group allows switching off, the last
// toggle on stays on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Callbacks<bool> onValueChanged;

    // The check mark: enabled while on, disabled while off. Optional.
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* graphic);

    bool isOn() const { return isOn_; }
    // notify false changes the value (and the group's others) without
    // raising any onValueChanged.
    void SetIsOn(bool on, bool notify = true);

    ToggleGroup* group() const { return group_.Get(); }
    // Joins group (null: none), leaving the previous one. Joining while on
    // turns the group's others off.
    void SetGroup(ToggleGroup* group);

    // Flips the toggle as a tap would: nothing when it is not interactable.
    bool Press();

    void Awake() override { ShowGraphic(); }
    void OnDestroy() override { SetGroup(nullptr); }
    void OnPointerClick(const PointerEventData& data) override;

private:
    void ShowGraphic();

    bool isOn_ = false;
    Weak<ToggleGroup> group_;
    Weak<Graphic> graphic_;
};

}  // namespace engine
