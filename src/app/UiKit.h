#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "app/GameSceneAssets.h"
#include "app/UiPlacement.h"
#include "platform/Button.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "screen/ClickableBehaviour.h"

namespace engine {
class GroupFader;
class Toggle;
}  // namespace engine

// The look every scene builder of the game shares: the palette and the makers
// of labels, buttons, switches and pop-up windows, so a control looks the
// same in the game, the shop and the promotion.
namespace klondike::ui {

// The builders' vocabulary, brought in with the kit.
using engine::Node;
using glm::vec2;
using glm::vec4;

constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kPanelTint{0.10f, 0.16f, 0.22f, 1};
constexpr glm::vec4 kButtonTint{0.93f, 0.74f, 0.24f, 1};
constexpr glm::vec4 kDarkText{0.10f, 0.10f, 0.12f, 1};

engine::Text* AddText(engine::Node* n, const std::string& text, int size, glm::vec4 color,
                      engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter, bool bold = false);

// A button of the given size under parent: the button sprite, a bold dark
// label, and with an icon the assets have, the icon above a smaller label.
// An empty onClick adds no listener.
engine::Button* MakeButton(engine::Node* parent, const GameSceneAssets& assets, const std::string& name,
                           const std::string& label, glm::vec2 size, std::function<void()> onClick,
                           const std::string& icon = "");
// A switch row: a box with its check mark and a label, the whole row tappable.
engine::Toggle* MakeToggle(engine::Node* parent, const GameSceneAssets& assets, const std::string& name,
                           const std::string& label, std::function<void(bool)> onChange);
// A pop-up: a full-screen node (the shared dimmer darkens what lies behind it)
// holding a centred window with a title. Returns the window.
engine::Node* MakeWindow(engine::Node* popup, const GameSceneAssets& assets, const std::string& title,
                         glm::vec2 size);
// A list entry whose whole cell takes the tap: a transparent image, the
// entry's component, and a button that calls the component's OnClick.
template <class Entry>
Entry* MakeTappableEntry(engine::Node* n) {
    AddImage(n, nullptr, glm::vec4(1, 1, 1, 0), true);
    auto* entry = n->AddComponent<Entry>();
    n->AddComponent<engine::Button>()->AddListener([entry] { entry->OnClick(); });
    n->AddComponent<ClickableBehaviour>();
    return entry;
}
// A fader that starts the node invisible and out of reach of taps.
engine::GroupFader* HiddenFader(engine::Node* n);

}  // namespace klondike::ui
