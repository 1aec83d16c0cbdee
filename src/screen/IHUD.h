#pragma once
#include "platform/Component.h"

namespace klondike {

// The base of every pop-up panel: showing dims the table, going back lights it.
// A panel is shown exactly while its node is active. It starts active (the UI
// manager wakes every panel) and hides itself in Start unless it was shown
// through SetActive or OnShow before that.
class IHUD : public engine::Component {
public:
    void Start() override;
    void SetActive(bool state);
    virtual void OnShow();
    virtual void OnBack();

private:
    bool showRequested_ = false;
};

}  // namespace klondike
