#include "ads/HouseAdPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/Time.h"

namespace engine {

std::vector<AdCreative> HouseAdPanel::Creatives() const { return creatives ? creatives() : std::vector<AdCreative>{}; }

void HouseAdPanel::Awake() {
    if (icon) {
        ownIcon_ = icon->sprite;
        ownIconColor_ = icon->color;
    }
    // The buttons are children of the panel and go with it: capturing this is safe.
    if (closeButton) closeButton->AddListener([this] { Close(); });
    if (openButton) openButton->AddListener([this] { OpenLink(); });
    SetVisible(false);
}

void HouseAdPanel::OnEnable() {
    // Switching the node off stopped the countdown; it goes on from where it was.
    if (showing_ && remaining_ > 0.0f) StartRoutine(CountDown());
}

bool HouseAdPanel::Present(AdCreative creative, Finished finished) {
    if (showing_) return false;
    creative_ = std::move(creative);
    finished_ = std::move(finished);
    showing_ = true;
    remaining_ = std::max(0.0f, countdownSeconds);
    if (title) title->SetText(creative_.title);
    if (icon) {
        // An app's own picture shows untinted; the panel's placeholder keeps its tint.
        icon->SetSprite(creative_.icon ? creative_.icon : ownIcon_);
        icon->SetColor(creative_.icon ? glm::vec4(1) : ownIconColor_);
    }
    if (openButton) openButton->SetInteractable(!creative_.link.empty());
    RefreshCountdown();
    SetVisible(true);
    if (remaining_ > 0.0f) StartRoutine(CountDown());
    return true;
}

Routine HouseAdPanel::CountDown() {
    // A frame at a time, so that an idle loop cannot stretch the countdown
    // (a frame's time is capped) and the label shows each second.
    while (showing_ && remaining_ > 0.0f) {
        co_await NextFrame();
        remaining_ = std::max(0.0f, remaining_ - Time::unscaledDeltaTime);
        RefreshCountdown();
    }
}

void HouseAdPanel::Close() {
    if (!showing_ || remaining_ > 0.0f) return;
    SetVisible(false);
    Finish(true);
}

void HouseAdPanel::OpenLink() {
    if (showing_ && !creative_.link.empty()) Application::Current().OpenURL(creative_.link);
}

void HouseAdPanel::OnDestroy() {
    if (showing_) Finish(false);
}

void HouseAdPanel::Finish(bool watchedToEnd) {
    showing_ = false;
    // Taken out first: the callback may present the next advert.
    Finished finished = std::move(finished_);
    finished_ = nullptr;
    if (finished) finished(watchedToEnd);
}

void HouseAdPanel::SetVisible(bool visible) {
    if (!fader) return;
    fader->SetAlpha(visible ? 1.0f : 0.0f);
    fader->interactable = visible;
    fader->blocksRaycasts = visible;
}

void HouseAdPanel::RefreshCountdown() {
    bool waiting = remaining_ > 0.0f;
    if (closeButton) closeButton->SetInteractable(!waiting);
    if (!countdownLabel) return;
    if (kind != Kind::Rewarded) countdownLabel->SetText("");
    else if (waiting) countdownLabel->SetText(kCountdownPrefix + std::to_string(int(std::ceil(remaining_))));
    else countdownLabel->SetText(kRewardEarnedText);
}

}  // namespace engine
