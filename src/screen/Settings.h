#pragma once
#include <array>
#include <memory>

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Routine.h"

namespace klondike {

// The bottom settings panel: slides open and shut and closes itself 5 s after
// opening, though not while the pointer rests on it or a finger is down.
class Settings : public engine::Component {
public:
    static inline Settings* instance = nullptr;
    engine::Node* BottomPanel = nullptr;
    engine::Image* arrowImage = nullptr;
    std::array<std::shared_ptr<engine::Sprite>, 2> arrowSprite;
    static constexpr float posY = 275.0f;
    float delta = 25.0f;
    bool isVisible = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void TogglePanel();

private:
    engine::Routine AutoHide();
    engine::Routine HidePanel();
    engine::Routine ShowPanel();
    bool PlayerIsOnPanel() const;
    void SetPanelHeight(float h);
    void ShowArrow(int index);
};

}  // namespace klondike
