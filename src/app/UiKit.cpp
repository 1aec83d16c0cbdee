/*
 * Builds the controls that the panels share: text, buttons, toggles, framed windows and hidden
 * faders. Each builder adds nodes or components to a node the caller supplies and returns the part
 * the caller will go on to use. Sizes and positions are starting values, which callers may change
 * afterwards through the returned part's node.
 */
#include "app/UiKit.h"

#include "app/FitToParent.h"
#include "app/UiPlacement.h"
#include "platform/Button.h"
#include "platform/GroupFader.h"
#include "platform/Image.h"
#include "platform/Toggle.h"
#include "screen/ClickableBehaviour.h"

namespace klondike::ui {

namespace {

constexpr vec4 kBoxTint{1, 1, 1, 0.9f};
constexpr vec4 kCheckTint{0.16f, 0.55f, 0.30f, 1};

}  // namespace

engine::Text* AddText(Node* n, const std::string& text, int size, vec4 color,
                      engine::Text::Alignment alignment, bool bold) {
    auto* label = n->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->bold = bold;
    return label;
}

engine::Button* MakeButton(Node* parent, const GameSceneAssets& assets, const std::string& name,
                           const std::string& label, vec2 size, std::function<void()> onClick,
                           const std::string& icon) {
    Node* n = parent->CreateChild(name);
    n->SetSizeDelta(size);
    auto* image = AddImage(n, assets.button, kButtonTint, true);
    image->type = engine::Image::Type::Sliced;
    auto* button = n->AddComponent<engine::Button>();
    if (onClick) button->AddListener(std::move(onClick));
    n->AddComponent<ClickableBehaviour>();
    // An icon the assets do not have falls back to the plain layout, where the larger label fills
    // the button.
    if (!icon.empty() && assets.Icon(icon)) {
        Node* iconNode = n->CreateChild("Icon");
        Place(iconNode, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -12}, {72, 72});
        // The picture does not take taps itself; they land on the button's own image behind it.
        AddImage(iconNode, assets.Icon(icon), kDarkText, false);
        Node* text = n->CreateChild("Label");
        Place(text, {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 48});
        AddText(text, label, 26, kDarkText, engine::Text::Alignment::MiddleCenter, true);
    } else {
        Node* text = n->CreateChild("Label");
        Stretch(text);
        AddText(text, label, 38, kDarkText, engine::Text::Alignment::MiddleCenter, true);
    }
    return button;
}

engine::Toggle* MakeToggle(Node* parent, const GameSceneAssets& assets, const std::string& name,
                           const std::string& label, std::function<void(bool)> onChange) {
    Node* n = parent->CreateChild(name);
    n->SetSizeDelta({700, 80});
    // The whole row takes the tap: a transparent image behind box and label.
    AddImage(n, nullptr, vec4(1, 1, 1, 0), true);
    auto* toggle = n->AddComponent<engine::Toggle>();
    n->AddComponent<ClickableBehaviour>();

    Node* box = n->CreateChild("Background");
    Place(box, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {72, 72});
    AddImage(box, assets.button, kBoxTint, false)->type = engine::Image::Type::Sliced;
    Node* check = box->CreateChild("Checkmark");
    Centre(check, {48, 48});
    // The toggle is handed the checkmark as its graphic, while the box around it stays a plain
    // picture.
    toggle->SetGraphic(AddImage(check, assets.button, kCheckTint, false));

    Node* text = n->CreateChild("Label");
    // The label starts 100 units in, clear of the 72-unit box, and its width is the row's less
    // those 100: 600 in a row of 700.
    Place(text, {0, 0}, {1, 1}, {0, 0.5f}, {100, 0}, {-100, 0});
    AddText(text, label, 40, kWhite, engine::Text::Alignment::MiddleLeft);

    toggle->onValueChanged.AddListener(std::move(onChange));
    return toggle;
}

// Returns the inner window, where content belongs; components for the whole pop-up go on the popup
// node, which is stretched over its parent.
Node* MakeWindow(Node* popup, const GameSceneAssets& assets, const std::string& title, vec2 size) {
    Stretch(popup);
    Node* window = popup->CreateChild("Window");
    Centre(window, size, {0, -20});
    // The panel image takes taps, so those between the window's controls do not fall through to
    // what lies behind.
    AddImage(window, assets.panel, kPanelTint, true)->type = engine::Image::Type::Sliced;
    window->AddComponent<FitToParent>();
    Node* heading = window->CreateChild("Title");
    // A width of -60 against the stretched anchors leaves 30 units free on either side.
    Place(heading, {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-60, 90});
    AddText(heading, title, 60, kWhite, engine::Text::Alignment::MiddleCenter, true);
    return window;
}

// Zero alpha alone would only make the group invisible, so input is switched off too. Whoever
// shows it must restore all three settings.
engine::GroupFader* HiddenFader(Node* n) {
    auto* fader = n->AddComponent<engine::GroupFader>();
    fader->SetAlpha(0);
    fader->interactable = false;
    fader->blocksRaycasts = false;
    return fader;
}

}  // namespace klondike::ui
