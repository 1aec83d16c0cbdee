#pragma once
#include <string>

#include "ads/AdEvents.h"

namespace engine {

// The rewarded video: the network keeps one per application. Raises Loaded
// or FailedToLoad after LoadAd, Rewarded when the player has earned the
// reward and Closed when the video is dismissed; always later, from Ads::Poll.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;

    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded video; nothing when none is loaded.
    virtual void Show() = 0;

    AdEvents events;
};

}  // namespace engine
