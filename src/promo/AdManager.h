#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/Ads.h"
#include "platform/Component.h"

namespace klondike {

// The game's one contact with the advertising network: keeps an interstitial
// and a rewarded video loaded, shows the interstitial when the game asks for
// one, pays AD_REWARD coins for every video watched, and opens the store pages.
class AdManager : public engine::Component {
public:
    static inline AdManager* instance = nullptr;
    std::shared_ptr<engine::InterstitialAd> interstitial;
    engine::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    // An interstitial is wanted: set by the game, cleared when one has closed
    // or a load has failed.
    static inline bool isClicked = false;

    // Marks that an interstitial is wanted.
    void setClick();
    // Shows the interstitial if one is loaded; otherwise nothing.
    void ShowInterstialAd();
    void IOSShowInterstialAd();
    // Shows the rewarded video if one is loaded; otherwise nothing.
    void ShowVideoAd();
    // The store's page of the maker's apps.
    void OtherApps();
    // The store's page of this game, to rate it.
    void RateUs();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    static constexpr const char* kInterstitialFailedLine = "Interstitial Failed To Load";
    static constexpr const char* kVideoFailedLine = "Reward Video Failed To Load";
    static constexpr const char* kBadBundleLine = "RateUs: the bundle identifier is not a store identifier";

private:
    void SetupAdUnits();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void AttachInterstitialHandlers();
    void AttachVideoHandlers();
    void DetachHandlers();

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad();
    void HandleOnAdClosed();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardBasedVideoLoaded();

    // Whether this is the surviving AdManager (a duplicate removes itself).
    bool isInstance_ = false;
    std::vector<int> interstitialHandlers_;
    std::vector<int> videoHandlers_;
    // Each failure line is written when loads start failing, not for every
    // retry: a network that cannot fill would otherwise write one every
    // few seconds for as long as the game runs. A load that succeeds ends it.
    bool interstitialFailing_ = false;
    bool videoFailing_ = false;
};

}  // namespace klondike
