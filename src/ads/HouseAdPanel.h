#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/GroupFader.h"
#include "platform/Image.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

namespace engine {

// What a house advert promotes: one of the game's other apps.
struct AdCreative {
    std::string title;
    std::shared_ptr<Sprite> icon;  // null: the panel's own picture
    std::string link;              // opened by the install button; empty: none
};

// A full-screen house advert, built by the game as an ordinary scene object
// and driven by HouseAds. It stays active while hidden (alpha 0, no input) so
// that the network can find it. The rewarded kind
// counts down before its close button takes a tap: it can be skipped only at
// the end; it runs in unscaled time, whatever speed the game runs at.
class HouseAdPanel : public Component {
public:
    enum class Kind { Interstitial, Rewarded };
    // Told once when the advert goes: watchedToEnd is false when it was cut
    // short (the panel destroyed while showing).
    using Finished = std::function<void(bool watchedToEnd)>;

    Kind kind = Kind::Interstitial;
    GroupFader* fader = nullptr;  // the panel's own
    Text* title = nullptr;
    Image* icon = nullptr;
    Text* countdownLabel = nullptr;
    Button* closeButton = nullptr;
    Button* openButton = nullptr;
    // Unscaled seconds before the close button works.
    float countdownSeconds = 0.0f;
    // What the panel can promote now; none: the network has nothing to fill with.
    std::function<std::vector<AdCreative>()> creatives;

    std::vector<AdCreative> Creatives() const;
    // Shows creative; false (and nothing changes) while another is showing.
    bool Present(AdCreative creative, Finished finished);
    bool IsShowing() const { return showing_; }
    float remaining() const { return remaining_; }
    const AdCreative& shown() const { return creative_; }
    // The close button: hides the panel once the countdown has run out.
    void Close();
    // The install button: opens the shown creative's link.
    void OpenLink();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    static constexpr const char* kCountdownPrefix = "Reward in ";
    static constexpr const char* kRewardEarnedText = "Reward earned";

private:
    Routine CountDown();
    void SetVisible(bool visible);
    void RefreshCountdown();
    void Finish(bool watchedToEnd);

    bool showing_ = false;
    float remaining_ = 0.0f;
    AdCreative creative_;
    Finished finished_;
    std::shared_ptr<Sprite> ownIcon_;
    glm::vec4 ownIconColor_{1};
};

}  // namespace engine
