#include "screen/ScreenOrientationSwitcher.h"

#include <algorithm>

#include "assist/Autocomplete.h"
#include "assist/HintManager.h"
#include "common/Constants.h"
#include "common/Messages.h"
#include "motion/Timer.h"
#include "motion/TweenAnimator.h"
#include "platform/LayoutGroup.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "screen/BehaviourSettings.h"
#include "screen/Settings.h"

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
constexpr float kClearance = 20.0f;
constexpr float kAutocompleteBottom = 30.0f;
}  // namespace

// Portrait: the 9:16 canvas's width (seven columns with their gaps and equal
// margins), and in height the tallest column (6 face-down cards and a King to
// an Ace: 18 steps and a card) from 340 units below the top, then the
// autocomplete button over the open settings panel (425 units) and a margin.
const glm::vec2 ScreenOrientationSwitcher::kPortraitMinimum{1080.0f, 1905.0f};
// Landscape: the foundations' column, the tableau 100 units left of the middle
// and the stock's column with the waste fanned to its left, 20 units apart;
// in height the tallest column from 100 units below the top, above the shut
// settings panel's 50-unit strip. The 16:9 canvas holds both with room over.
const glm::vec2 ScreenOrientationSwitcher::kLandscapeMinimum{1590.0f, 1080.0f};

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
    // The screen's long side is not taken here: a window is resized at any
    // time, so every layout reads the size it is made for.
    for (auto* canvas : node()->GetComponentsInChildren<engine::Canvas>(true))
        if (!canvas->IsNested()) canvases.push_back(canvas);
    if (auto* settings = scene()->FindObjectOfType<Settings>()) settingsPanel = settings->BottomPanel;
    if (auto* autocomplete = scene()->FindObjectOfType<Autocomplete>()) {
        autocompleteButton = autocomplete->node();
        autocompletePosition = autocompleteButton->anchoredPosition();
    }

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
    // An unknown device orientation keeps the scene's arrangement, fitted to the screen.
    if (laidOutFor != glm::ivec2(Screen::width(), Screen::height())) ApplyLayout();
}

void ScreenOrientationSwitcher::Update() {
    PollOrientation();
    // A resize that keeps the arrangement (or comes during the cooldown) lays
    // the arrangement out again at the new size.
    if (inited && laidOutFor != glm::ivec2(Screen::width(), Screen::height())) {
        ApplyLayout();
        StopTableMotion();
    }
}

void ScreenOrientationSwitcher::PollOrientation() {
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
    SwitchArrangement(false, OnOrientationSwitchToLandscape);
}

void ScreenOrientationSwitcher::SwitchScreenToPortrait() { SwitchArrangement(true, OnOrientationSwitchToPortrait); }

void ScreenOrientationSwitcher::SwitchArrangement(bool portrait, const std::vector<std::function<void()>>& raised) {
    cooldown = true;
    isPortrait = portrait;
    ApplyLayout();
    StopTableMotion();
    for (auto& callback : std::vector(raised))
        if (callback) callback();
    StartCooldownTimer();
}

void ScreenOrientationSwitcher::StopTableMotion() {
    if (hintManager) hintManager->isInHintMode = false;
    // Shakes end, and flights still in the air turn towards where their
    // piles stand now: the layout is already done, piles included.
    BroadcastMessage(Messages::StopCardAnim, {}, true);
}

void ScreenOrientationSwitcher::ApplyLayout() {
    laidOutFor = {Screen::width(), Screen::height()};
    // The canvases first: the arrangement is placed in the units they give.
    glm::vec2 minimum = isPortrait ? kPortraitMinimum : kLandscapeMinimum;
    for (auto* canvas : canvases) {
        canvas->SetMinimumSize(minimum);
        canvas->FitScreen(laidOutFor.x, laidOutFor.y);
    }
    engine::Canvas* game = BehaviourSettings::instance ? BehaviourSettings::instance->canvas : nullptr;
    float canvasWidth = game ? game->node()->rect().width : float(laidOutFor.x);
    if (isPortrait)
        ApplyPortraitLayout();
    else
        ApplyLandscapeLayout(canvasWidth);
    PlaceSettingsPanel(canvasWidth);
    PlaceAutocompleteButton(canvasWidth);
    // The piles take their new places now, not at the end of the frame, so
    // that cards in flight can be aimed at them.
    engine::LayoutGroup::LayoutAll(*scene());
}

void ScreenOrientationSwitcher::ApplyLandscapeLayout(float canvasWidth) {
    if (tableauTransform) tableauTransform->SetAnchoredPosition({tableauPositionX + kLandscapeTableauShiftX,
                                                                  kLandscapeTableauY});
    for (auto* group : tableauLayoutGroups) group->SetSpacing(Constants::LANDSCAPE_TABLEAU_SPACING);
    if (topGridTransform) {
        topGridTransform->SetSize({topGridTransform->size().x, kLandscapeTopGridHeight});
        topGridTransform->SetAnchoredPosition({topGridTransform->anchoredPosition().x, kTopGridY});
    }
    if (topGridLayoutGroup) {
        topGridLayoutGroup->SetPadding({kLandscapeLeftPadding, 0, 0, 0});
        // The canvas's width now, in its own units: the second column of the
        // grid stands at the right edge whatever the window's shape.
        float gap = canvasWidth - kLandscapeGapMargin - kTwoCardWidths;
        topGridLayoutGroup->SetSpacing({gap, kGridCellGap});
        topGridLayoutGroup->SetStartAxis(engine::GridLayoutGroup::Axis::Vertical);
        topGridLayoutGroup->SetChildAlignment(engine::ChildAlignment::UpperLeft);
    }
}

void ScreenOrientationSwitcher::ApplyPortraitLayout() {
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
}

float ScreenOrientationSwitcher::TableauLeft(float canvasWidth) const {
    if (!tableauTransform) return 0.0f;
    return canvasWidth * 0.5f + tableauTransform->anchoredPosition().x - tableauTransform->size().x * 0.5f;
}

float ScreenOrientationSwitcher::TableauRight(float canvasWidth) const {
    if (!tableauTransform) return canvasWidth;
    return TableauLeft(canvasWidth) + tableauTransform->size().x;
}

void ScreenOrientationSwitcher::PlaceSettingsPanel(float canvasWidth) {
    if (!settingsPanel) return;
    if (isPortrait || canvasWidth <= 0) {
        // The whole bottom edge: the portrait table ends above the open panel.
        settingsPanel->SetAnchors({0, 0}, {1, 0});
        return;
    }
    // In landscape the foundations' column and the stock's column reach
    // down to the bottom edge: the panel stays under the tableau.
    float left = TableauLeft(canvasWidth) - kClearance, right = TableauRight(canvasWidth) + kClearance;
    settingsPanel->SetAnchors({std::max(0.0f, left / canvasWidth), 0}, {std::min(1.0f, right / canvasWidth), 0});
}

void ScreenOrientationSwitcher::PlaceAutocompleteButton(float canvasWidth) {
    if (!autocompleteButton) return;
    if (isPortrait || canvasWidth <= 0) {
        // Above the settings panel, below the longest column.
        autocompleteButton->SetAnchoredPosition(autocompletePosition);
        autocompleteButton->SetLocalScale({1, 1, 1});
        return;
    }
    // In landscape the space under the stock's column, right of the tableau,
    // is free at every width: the button goes there, smaller if need be.
    float left = TableauRight(canvasWidth) + kClearance, right = canvasWidth - kClearance;
    float width = autocompleteButton->size().x;
    float scale = width > 0 ? std::clamp((right - left) / width, 0.1f, 1.0f) : 1.0f;
    autocompleteButton->SetLocalScale({scale, scale, 1});
    autocompleteButton->SetAnchoredPosition({(left + right) * 0.5f - canvasWidth * 0.5f, kAutocompleteBottom});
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
