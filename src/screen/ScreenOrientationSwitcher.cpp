#include "screen/ScreenOrientationSwitcher.h"

#include "assist/HintManager.h"
#include "common/Constants.h"
#include "common/Messages.h"
#include "motion/Timer.h"
#include "motion/TweenAnimator.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "screen/BehaviourSettings.h"

namespace klondike {

using engine::Screen;

namespace {
constexpr float kCooldownTime = 1.0f;
constexpr float kTopGridY = -100.0f;
constexpr float kLandscapeTopGridHeight = 900.0f;
constexpr float kLandscapeTableauShiftX = -100.0f;
constexpr float kLandscapeTableauY = -100.0f;
constexpr float kPortraitTableauY = -340.0f;
constexpr float kLandscapeLeftPadding = 30.0f;
// The wide horizontal gap of the landscape top grid leaves room for the
// tableau: 170 units of margins and two card widths (2 × 127.7778).
constexpr float kLandscapeGapMargin = 170.0f;
constexpr float kTwoCardWidths = 255.5556f;
constexpr float kGridCellGap = 20.0f;
}  // namespace

void ScreenOrientationSwitcher::Awake() { instance = this; }

void ScreenOrientationSwitcher::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    // The statics outlive the scene: a rebuilt scene in the same process must
    // find the program-start state, and no callback into the objects that go
    // with this scene.
    isPortrait = true;
    OnOrientationSwitchToPortrait.clear();
    OnOrientationSwitchToLandscape.clear();
}

void ScreenOrientationSwitcher::Start() {
    // The portrait arrangement is what the scene was laid out in.
    isPortrait = true;
    hintManager = scene()->FindObjectOfType<HintManager>();

    // The nodes the two arrangements move, gathered once.
    if (engine::Node* tableau = scene()->FindWithTag("Tableau")) {
        tableauTransform = tableau;
        tableauLayoutGroups = tableau->GetComponentsInChildren<engine::VerticalLayoutGroup>(false);
    } else {
        engine::Log::Error("ScreenOrientationSwitcher: no object tagged Tableau");
    }
    if (engine::Node* topGrid = scene()->FindWithTag("TopGrid")) {
        topGridTransform = topGrid;
        topGridLayoutGroup = topGrid->GetComponent<engine::GridLayoutGroup>();
    } else {
        engine::Log::Error("ScreenOrientationSwitcher: no object tagged TopGrid");
    }

    // Taken once: later switches are relative to the scene's own layout.
    if (tableauTransform) tableauPositionX = tableauTransform->anchoredPosition().x;
    landscapeWidth = float(Screen::height() < Screen::width() ? Screen::width() : Screen::height());

    // The first arrangement.
    inited = true;
    currentOrientation = Orientation::AutoRotation;
    Orientation device = Screen::deviceOrientation();
    Orientation screen = Screen::orientation();
    if (device == Orientation::LandscapeLeft || screen == Orientation::LandscapeLeft) {
        ApplyOrientation(Orientation::LandscapeLeft);
    } else if (device == Orientation::LandscapeRight || screen == Orientation::LandscapeRight) {
        ApplyOrientation(Orientation::LandscapeRight);
    } else if (device == Orientation::PortraitUpsideDown) {
        ApplyOrientation(Orientation::PortraitUpsideDown);
    } else if (device == Orientation::Portrait) {
        ApplyOrientation(Orientation::Portrait);
    }
    // An unknown device orientation keeps the scene's layout.
}

void ScreenOrientationSwitcher::Update() {
    if (locked && !LockOrientation()) {
        Screen::SetOrientation(Orientation::AutoRotation);
        cooldown = false;
        locked = false;
    }
    if (cooldown) return;
    if (LockOrientation()) {
        ForceLock();
        return;
    }
    Orientation device = Screen::deviceOrientation();
    switch (device) {
        case Orientation::Portrait:
        case Orientation::PortraitUpsideDown:
        case Orientation::LandscapeLeft:
        case Orientation::LandscapeRight:
            if (currentOrientation != device) ApplyOrientation(device);
            break;
        default:
            break;  // lying flat or unknown: keep what is shown
    }
}

void ScreenOrientationSwitcher::ForceLock() {
    Screen::SetOrientation(currentOrientation);
    cooldown = true;
    locked = true;
}

void ScreenOrientationSwitcher::ApplyOrientation(Orientation orientation) {
    currentOrientation = orientation;
    Screen::SetOrientation(orientation);
    if (orientation == Orientation::LandscapeLeft || orientation == Orientation::LandscapeRight)
        SwitchScreenToLandscape();
    else
        SwitchScreenToPortrait();
}

void ScreenOrientationSwitcher::SwitchScreenToLandscape() {
    if (!inited) return;
    cooldown = true;
    isPortrait = false;
    if (hintManager) hintManager->isInHintMode = false;
    // Running flights and shakes were aimed at the old layout.
    BroadcastMessage(Messages::StopCardAnim, {}, true);

    if (tableauTransform) tableauTransform->SetAnchoredPosition({tableauPositionX + kLandscapeTableauShiftX,
                                                                  kLandscapeTableauY});
    for (auto* group : tableauLayoutGroups) group->SetSpacing(Constants::LANDSCAPE_TABLEAU_SPACING);
    if (topGridTransform) {
        topGridTransform->SetSize({topGridTransform->size().x, kLandscapeTopGridHeight});
        topGridTransform->SetAnchoredPosition({topGridTransform->anchoredPosition().x, kTopGridY});
    }
    if (topGridLayoutGroup) {
        topGridLayoutGroup->SetPadding({kLandscapeLeftPadding, 0, 0, 0});
        float scale = BehaviourSettings::instance ? BehaviourSettings::instance->GetScaleFactor() : 1.0f;
        float gap = landscapeWidth / scale - kLandscapeGapMargin - kTwoCardWidths;
        topGridLayoutGroup->SetSpacing({gap, kGridCellGap});
        topGridLayoutGroup->SetStartAxis(engine::GridLayoutGroup::Axis::Vertical);
        topGridLayoutGroup->SetChildAlignment(engine::ChildAlignment::UpperLeft);
    }

    for (auto& callback : std::vector(OnOrientationSwitchToLandscape))
        if (callback) callback();
    StartCooldownTimer();
}

void ScreenOrientationSwitcher::SwitchScreenToPortrait() {
    cooldown = true;
    isPortrait = true;
    if (hintManager) hintManager->isInHintMode = false;
    BroadcastMessage(Messages::StopCardAnim, {}, true);

    if (tableauTransform) tableauTransform->SetAnchoredPosition({tableauPositionX, kPortraitTableauY});
    for (auto* group : tableauLayoutGroups) group->SetSpacing(Constants::TABLEAU_SPACING);
    // The size is left alone: a height set by an earlier landscape switch stays.
    if (topGridTransform)
        topGridTransform->SetAnchoredPosition({topGridTransform->anchoredPosition().x, kTopGridY});
    if (topGridLayoutGroup) {
        topGridLayoutGroup->SetPadding({0, 0, 0, 0});
        topGridLayoutGroup->SetSpacing({kGridCellGap, 0});
        topGridLayoutGroup->SetStartAxis(engine::GridLayoutGroup::Axis::Horizontal);
        topGridLayoutGroup->SetChildAlignment(engine::ChildAlignment::UpperCenter);
    }

    for (auto& callback : std::vector(OnOrientationSwitchToPortrait))
        if (callback) callback();
    StartCooldownTimer();
}

bool ScreenOrientationSwitcher::OnMessage(const std::string& message, const engine::MessageArg&) {
    if (message != Messages::EndCooldown) return false;
    EndCooldown();
    return true;
}

void ScreenOrientationSwitcher::EndCooldown() {
    Screen::SetOrientation(Orientation::AutoRotation);
    cooldown = false;
}

void ScreenOrientationSwitcher::StartCooldownTimer() {
    if (!TweenAnimator::instance) {
        // Without the shared animator a Timer would never fire and the
        // switcher would stay deaf to the device for good.
        Invoke(Messages::EndCooldown, kCooldownTime);
        return;
    }
    engine::Weak<ScreenOrientationSwitcher> self(this);
    Timer(kCooldownTime, [self] {
        if (self) self->EndCooldown();
    });
}

}  // namespace klondike
