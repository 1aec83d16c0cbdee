#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Weak.h"

namespace engine {

class Toggle;

// Makes its toggles exclusive: at most one on (and, unless allowSwitchOff,
// once one is on, one stays on).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the ones on
    // Turns every toggle off, even where switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);

    // ---- used by Toggle
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // toggle went on: every other member goes off.
    void NotifyToggleOn(Toggle& toggle, bool notify);

private:
    std::vector<Toggle*> Members() const;

    std::vector<Weak<Toggle>> toggles_;
};

}  // namespace engine
