#pragma once
#include "platform/Component.h"

namespace klondike {

// On the win's particle object: the table controller shows that object at a
// win and hides it for the next deal; while shown, the overlay emits
// continuously behind the win pop-up.
class WinCelebration : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace klondike
