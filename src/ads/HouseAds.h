#pragma once
#include <memory>
#include <string>

#include "ads/Ads.h"

namespace engine {

// The built-in advertising network: house adverts for the game's other apps,
// shown on full-screen panels (HouseAdPanel) that the game builds into its
// scene. An interstitial is such a panel; the rewarded "video" is a panel
// that counts down before it can be closed and pays when it is. A load fills
// from the panel's creatives at the next Poll; with no panel or nothing to
// promote it fails a little later, as a network's answer would; while loads
// keep finding nothing, each further answer waits longer (kNoFillSpacing), so
// that a caller retrying at once does not spin: what could fill a panel (the
// catalogue's apps) arrives seldom, if at all.
class HouseAds : public Ads {
public:
    HouseAds();
    ~HouseAds() override;

    static constexpr float kNoFillDelay = 2.0f;     // unscaled seconds, the first failure
    static constexpr float kNoFillSpacing = 30.0f;  // each later one in a row
    static constexpr const char* kNoFillMessage = "No house advert to show";
    static constexpr const char* kNotInitialisedMessage = "House ads are not initialised";
    static constexpr const char* kRewardType = "reward";

    void Initialize(const std::string& appId) override;
    std::shared_ptr<InterstitialAd> MakeInterstitial(const std::string& adUnitId) override;
    RewardBasedVideoAd& RewardBasedVideo() override;
    void Poll() override;

    const std::string& appId() const;

    struct Core;

private:
    // The adverts hold the core, so they may outlive this object safely.
    std::shared_ptr<Core> core_;
    std::shared_ptr<RewardBasedVideoAd> video_;
};

}  // namespace engine
