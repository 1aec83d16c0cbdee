#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/GridLayoutGroup.h"
#include "platform/Screen.h"
#include "platform/VerticalLayoutGroup.h"

namespace klondike {

class HintManager;

// Polls the device orientation and moves the tableau and the top row between
// the portrait and the landscape arrangement, with a 1 s cooldown. Each
// arrangement is laid out from the screen's current size, again after every
// resize: the UI's canvases keep at least the arrangement's minimum size in
// layout units, so on a shape that cannot hold it at the usual scale the whole
// table (cards, column step, controls) comes out smaller instead of off screen.
class ScreenOrientationSwitcher : public engine::Component {
public:
    // The smallest canvas, in layout units, that holds each arrangement whole.
    static const glm::vec2 kPortraitMinimum;
    static const glm::vec2 kLandscapeMinimum;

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
    void PollOrientation();
    void EndCooldown();
    // Hint mode and shakes end, flights are re-aimed: all were made for the old layout.
    void StopTableMotion();
    // The current arrangement, from the screen's size now.
    void ApplyLayout();
    void ApplyPortraitLayout();
    void ApplyLandscapeLayout(float canvasWidth);
    void PlaceSettingsPanel(float canvasWidth);
    void PlaceAutocompleteButton(float canvasWidth);
    // The tableau's horizontal extent in the canvas, in layout units from its left edge.
    float TableauLeft(float canvasWidth) const;
    float TableauRight(float canvasWidth) const;
    void SwitchScreenToPortrait();
    // Both switches: cooldown, motion stopped, the layout, the callbacks raised.
    void SwitchArrangement(bool portrait, const std::vector<std::function<void()>>& raised);
    void ForceLock();
    void StartCooldownTimer();
    void ApplyOrientation(Orientation orientation);

    engine::Node* tableauTransform = nullptr;
    std::vector<engine::VerticalLayoutGroup*> tableauLayoutGroups;
    engine::Node* topGridTransform = nullptr;
    engine::GridLayoutGroup* topGridLayoutGroup = nullptr;
    bool inited = false;
    HintManager* hintManager = nullptr;
    std::vector<engine::Canvas*> canvases;  // the UI's own canvases, which fit the screen
    engine::Node* settingsPanel = nullptr;
    engine::Node* autocompleteButton = nullptr;
    glm::vec2 autocompletePosition{0, 0};  // as the scene placed it for portrait
    glm::ivec2 laidOutFor{0, 0};             // the screen size the layout was computed for
    float tableauPositionX = 0;
    bool locked = false;
    bool lockOrientation_ = false;
};

}  // namespace klondike
