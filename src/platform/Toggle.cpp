/*
 * Holds an on/off value and keeps the check mark, the listeners and the group in step with it.
 * Taps and Press end in SetIsOn, which settles the value with the group before showing or
 * announcing it.
 */
#include "platform/Toggle.h"

#include "platform/Graphic.h"
#include "platform/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    bool was = isOn_;
    // Set before the group is asked: the others, switched off through this same method, then find
    // one toggle on and stay off.
    isOn_ = on;
    if (ToggleGroup* g = group_.Get()) {
        // Switching the last one off in a group that forbids it leaves it on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    if (isOn_ == was) return;
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    ToggleGroup* old = group_.Get();
    if (old == group) return;
    if (old) old->UnregisterToggle(*this);
    group_ = group;
    if (!group) return;
    group->RegisterToggle(*this);
    if (isOn_) group->NotifyToggleOn(*this, true);
}

bool Toggle::Press() {
    if (!IsInteractable()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::OnPointerClick(const PointerEventData& data) {
    (void)data;
    Press();
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

}  // namespace engine
