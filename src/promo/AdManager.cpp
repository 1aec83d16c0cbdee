#include "promo/AdManager.h"

#include <limits>

#include "common/Constants.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "promo/AdConfig.h"
#include "promo/StoreLinks.h"
#include "themes/CoinManager.h"

namespace klondike {

using engine::AdEventType;

void AdManager::Awake() {
    // The first one stays; a later one takes its object away with it and
    // does nothing meanwhile: with handlers on the shared video it would pay
    // every reward twice until the end of the frame.
    if (instance) {
        if (scene()) scene()->Destroy(node());
        return;
    }
    instance = this;
    isInstance_ = true;
    // The units and the interstitial, with its handlers.
    SetupAdUnits();
}

void AdManager::SetupAdUnits() {
    InterstitialAdUnitId = AdConfig::InterstitialAdUnitId();
    RewardedAdUnitId = AdConfig::RewardedAdUnitId();
    interstitial = engine::Ads::Current().MakeInterstitial(InterstitialAdUnitId);
    AttachInterstitialHandlers();
}

void AdManager::OnEnable() {
    if (!isInstance_) return;
    rewardBasedVideo = &engine::Ads::Current().RewardBasedVideo();
    AttachVideoHandlers();
    // Switched off and on again: the interstitial's handlers come back too.
    if (interstitial && interstitialHandlers_.empty()) AttachInterstitialHandlers();
}

void AdManager::OnDisable() { DetachHandlers(); }

void AdManager::Start() {
    if (!isInstance_) return;
    engine::Ads::Current().Initialize(AdConfig::AppId());
    RequestInterstitial();
    RequestRewardBasedVideo();
}

void AdManager::OnDestroy() {
    DetachHandlers();
    // The next run's AdManager must be able to register.
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- handlers

void AdManager::AttachInterstitialHandlers() {
    auto& events = interstitial->events;
    interstitialHandlers_ = {
        events.AddHandler(AdEventType::Loaded, [this](const engine::AdEventArgs&) { HandleOnAdLoaded(); }),
        events.AddHandler(AdEventType::FailedToLoad,
                          [this](const engine::AdEventArgs&) { HandleOnAdFailedToLoad(); }),
        events.AddHandler(AdEventType::Closed, [this](const engine::AdEventArgs&) { HandleOnAdClosed(); }),
    };
}

void AdManager::AttachVideoHandlers() {
    auto& events = rewardBasedVideo->events;
    videoHandlers_ = {
        events.AddHandler(AdEventType::Loaded, [this](const engine::AdEventArgs&) { HandleRewardBasedVideoLoaded(); }),
        events.AddHandler(AdEventType::FailedToLoad,
                          [this](const engine::AdEventArgs&) { HandleRewardBasedVideoFailedToLoad(); }),
        events.AddHandler(AdEventType::Rewarded,
                          [this](const engine::AdEventArgs&) { HandleRewardBasedVideoRewarded(); }),
        events.AddHandler(AdEventType::Closed,
                          [this](const engine::AdEventArgs&) { HandleRewardBasedVideoClosed(); }),
    };
}

void AdManager::DetachHandlers() {
    if (rewardBasedVideo)
        for (int id : videoHandlers_) rewardBasedVideo->events.RemoveHandler(id);
    videoHandlers_.clear();
    if (interstitial)
        for (int id : interstitialHandlers_) interstitial->events.RemoveHandler(id);
    interstitialHandlers_.clear();
}

void AdManager::HandleOnAdLoaded() {
    interstitialFailing_ = false;
    // The game asked for an advert while none was ready.
    if (isClicked) interstitial->Show();
}

void AdManager::HandleOnAdClosed() {
    RequestInterstitial();
    isClicked = false;
}

void AdManager::HandleOnAdFailedToLoad() {
    if (!interstitialFailing_) engine::Log::Warning(kInterstitialFailedLine);
    interstitialFailing_ = true;
    RequestInterstitial();
    isClicked = false;
}

void AdManager::HandleRewardBasedVideoRewarded() {
    // The fixed payout, whatever the network says the reward is. The balance
    // is read from the preferences file and may be anything: a sum past the
    // int range is held at its top rather than wrapped to a negative (which
    // the store would clamp to nothing).
    int coins = CoinManager::Coins();
    int headroom = std::numeric_limits<int>::max() - Constants::AD_REWARD;
    CoinManager::SetCoins(coins > headroom ? std::numeric_limits<int>::max() : coins + Constants::AD_REWARD);
}

void AdManager::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

void AdManager::HandleRewardBasedVideoFailedToLoad() {
    if (!videoFailing_) engine::Log::Warning(kVideoFailedLine);
    videoFailing_ = true;
    RequestRewardBasedVideo();
}

void AdManager::HandleRewardBasedVideoLoaded() { videoFailing_ = false; }

// ---------------------------------------------------------------- requests

void AdManager::RequestInterstitial() {
    if (interstitial) interstitial->LoadAd(engine::AdRequest{});
}

void AdManager::RequestRewardBasedVideo() {
    if (rewardBasedVideo) rewardBasedVideo->LoadAd(engine::AdRequest{}, RewardedAdUnitId);
}

// ---------------------------------------------------------------- operations

void AdManager::setClick() { isClicked = true; }

void AdManager::ShowInterstialAd() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AdManager::IOSShowInterstialAd() { ShowInterstialAd(); }

void AdManager::ShowVideoAd() {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

void AdManager::OtherApps() { engine::Application::Current().OpenURL(AdConfig::OtherAppsUrl()); }

void AdManager::RateUs() {
    auto link = StoreLinks::Details(engine::Application::Current().BundleIdentifier());
    if (!link) {
        engine::Log::Warning(kBadBundleLine);
        return;
    }
    engine::Application::Current().OpenURL(*link);
}

}  // namespace klondike
