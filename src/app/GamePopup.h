#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GroupFader.h"
#include "platform/Weak.h"

namespace klondike {

// On a pop-up that the game flow shows by switching it on (no more moves, the
// win) or by fading it in (exit): dims the table while the pop-up shows, and
// closes the pop-up when a new deal starts.
class GamePopup : public engine::Component {
public:
    enum class Watch { Activation, Alpha };
    Watch watch = Watch::Activation;
    // Off while the scene is being set up: the start-up activation of every
    // panel must not dim anything.
    bool armed = false;
    // Switched off with the pop-up when a new deal starts (the win's button, its particles).
    std::vector<engine::Node*> alsoHide;

    static constexpr float kDim = 0.65f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    bool OnMessage(const std::string& message, const engine::MessageArg& arg) override;

    // Hides the pop-up the way its own close button would.
    void Close();
    bool shown() const { return shown_; }

private:
    void SetShown(bool shown);
    bool AlphaShown() const;

    bool shown_ = false;
};

}  // namespace klondike
