#pragma once
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/GridLayoutGroup.h"
#include "platform/Screen.h"
#include "platform/VerticalLayoutGroup.h"

namespace klondike {

class HintManager;

// Polls the device orientation and moves the tableau and the top row between
// the portrait and the landscape arrangement, with a 1 s cooldown.
class ScreenOrientationSwitcher : public engine::Component {
public:
    using Orientation = engine::Screen::Orientation;
    static inline ScreenOrientationSwitcher* instance = nullptr;
    static inline bool isPortrait = true;
    static inline std::vector<std::function<void()>> OnOrientationSwitchToPortrait;
    static inline std::vector<std::function<void()>> OnOrientationSwitchToLandscape;

    static bool IsPortrait() { return isPortrait; }
    bool LockOrientation() const { return lockOrientation_; }
    void SetLockOrientation(bool value) { lockOrientation_ = value; }
    void SwitchScreenToLandscape();
    bool cooldown = false;
    Orientation currentOrientation = Orientation::AutoRotation;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool OnMessage(const std::string& message, const engine::MessageArg& arg) override;

private:
    void EndCooldown();
    void SwitchScreenToPortrait();
    void ForceLock();
    void StartCooldownTimer();
    void ApplyOrientation(Orientation orientation);

    engine::Node* tableauTransform = nullptr;
    std::vector<engine::VerticalLayoutGroup*> tableauLayoutGroups;
    engine::Node* topGridTransform = nullptr;
    engine::GridLayoutGroup* topGridLayoutGroup = nullptr;
    bool inited = false;
    float landscapeWidth = 0;
    HintManager* hintManager = nullptr;
    float tableauPositionX = 0;
    bool locked = false;
    bool lockOrientation_ = false;
};

}  // namespace klondike
