/*
 * Keeps weak references to its toggles and switches the others off when one goes on. The switching
 * runs through Toggle::SetIsOn, which calls back into AnyTogglesOn and NotifyToggleOn.
 */
#include "platform/ToggleGroup.h"

#include <algorithm>

#include "platform/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> out;
    for (auto& weak : toggles_)
        if (Toggle* t = weak.Get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    auto members = Members();
    return std::any_of(members.begin(), members.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Members())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allowed = allowSwitchOff;
    // Without this, the last toggle on would find none on in SetIsOn and turn itself back on. The
    // group's own setting returns after the loop.
    allowSwitchOff = true;
    for (auto& weak : std::vector<Weak<Toggle>>(toggles_))
        if (Toggle* t = weak.Get()) t->SetIsOn(false, notify);
    allowSwitchOff = allowed;
}

// Registering twice has no effect, so each toggle is listed once.
void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (auto& weak : toggles_)
        if (weak.Get() == &toggle) return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // References to toggles that are gone are swept out along with this one.
    std::erase_if(toggles_, [&](const Weak<Toggle>& weak) { return !weak || weak.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // A copy: a listener may join or leave the group while we go.
    for (auto& weak : std::vector<Weak<Toggle>>(toggles_)) {
        Toggle* other = weak.Get();
        if (other && other != &toggle) other->SetIsOn(false, notify);
    }
}

}  // namespace engine
