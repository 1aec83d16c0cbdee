#include "screen/Settings.h"

#include "platform/EventSystem.h"
#include "platform/Log.h"
#include "platform/Node.h"

namespace klondike {

namespace {
constexpr float kAutoHideDelay = 5.0f;
constexpr float kShutHeight = 52.0f;  // the height at which a slide counts as shut
}  // namespace

void Settings::Awake() { instance = this; }

void Settings::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Settings::Start() {
    ShowArrow(1);
    StartRoutine(AutoHide());
}

void Settings::TogglePanel() {
    // A slide in progress stops where it is; the new one starts from its own end.
    StopAllRoutines();
    StartRoutine(isVisible ? HidePanel() : ShowPanel());
}

engine::Routine Settings::AutoHide() {
    if (!isVisible) co_return;
    co_await engine::Wait(kAutoHideDelay);
    // Never away from under the player's pointer or finger (a click on its
    // way would hit nothing): once left alone, the panel waits the full
    // delay again.
    while (PlayerIsOnPanel()) {
        co_await engine::Until([this] { return !PlayerIsOnPanel(); });
        co_await engine::Wait(kAutoHideDelay);
    }
    // Stops this routine too; it ends as soon as it returns below.
    StopAllRoutines();
    StartRoutine(HidePanel());
}

engine::Routine Settings::HidePanel() {
    engine::Log::Info("HidePanel");
    isVisible = false;
    float h = posY;
    for (;;) {
        h -= delta;
        SetPanelHeight(h);
        if (h <= kShutHeight) break;
        co_await engine::NextFrame();
    }
    ShowArrow(0);
}

engine::Routine Settings::ShowPanel() {
    isVisible = true;
    float h = kShutHeight;
    for (;;) {
        h += delta;
        SetPanelHeight(h);
        if (h >= posY) break;
        co_await engine::NextFrame();
    }
    ShowArrow(1);
    StartRoutine(AutoHide());
}

bool Settings::PlayerIsOnPanel() const {
    const engine::EventSystem* events = engine::EventSystem::current();
    return events && BottomPanel && (events->pressed() || events->IsPointerOver(BottomPanel));
}

void Settings::SetPanelHeight(float h) {
    // The panel stretches across the screen: only its height slides.
    if (BottomPanel) BottomPanel->SetSizeDelta({BottomPanel->sizeDelta().x, h});
}

void Settings::ShowArrow(int index) {
    if (arrowImage && arrowSprite[index]) arrowImage->SetSprite(arrowSprite[index]);
}

}  // namespace klondike
