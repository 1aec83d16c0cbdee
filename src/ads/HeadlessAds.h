#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/AdEventQueue.h"
#include "ads/Ads.h"

namespace engine {

// An advertising network that shows nothing, for headless runs and tests:
// loads complete at the next Poll (or fail, when filling is off or the
// network is unreachable), a shown advert closes at the next Poll, and a
// shown video pays its reward first unless told otherwise. Everything it was
// asked is recorded.
class HeadlessAds : public Ads {
public:
    HeadlessAds();
    ~HeadlessAds() override;

    // Loads succeed (while the network is reachable).
    bool fill = true;
    // A shown video is watched to the end and pays; off: dismissed early.
    bool watchVideosToEnd = true;
    // A failed load is reported this long (unscaled seconds) after the
    // request, as a network's answer would take; 0: at the next Poll.
    float failureDelay = 1.0f;
    // What a completed video reports; the game pays its own fixed amount.
    std::string rewardType = "coins";
    double rewardAmount = 10;

    void Initialize(const std::string& appId) override;
    std::shared_ptr<InterstitialAd> MakeInterstitial(const std::string& adUnitId) override;
    RewardBasedVideoAd& RewardBasedVideo() override;
    void Poll() override;

    // ---- what happened (the lists keep their last kMaxRecorded entries: a
    // headless run may go on for hours, retrying a failed load every second)
    static constexpr size_t kMaxRecorded = 256;
    struct Journal {
        std::vector<std::string> initialised;     // app ids, in order
        std::vector<std::string> interstitialUnits;  // one per MakeInterstitial
        std::vector<std::string> videoUnits;      // one per video LoadAd
        void Record(std::vector<std::string>& list, const std::string& entry);
        int interstitialLoads = 0, interstitialShows = 0;
        int videoLoads = 0, videoShows = 0;
    };
    const Journal& journal() const;
    // Nothing waits for a Poll.
    bool Idle() const;

    static constexpr const char* kNoFillMessage = "No fill";
    static constexpr const char* kOfflineMessage = "Network is unreachable";

    struct Core;

private:
    // The adverts hold the core, so they may outlive this object safely.
    std::shared_ptr<Core> core_;
    std::shared_ptr<RewardBasedVideoAd> video_;
};

}  // namespace engine
