#pragma once
#include "ads/AdEvents.h"

namespace engine {

// One full-screen advert of one ad unit, loaded and shown one at a time.
// Raises Loaded or FailedToLoad after LoadAd, and Closed when the shown
// advert is dismissed; always later, from Ads::Poll.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded advert; nothing when none is loaded.
    virtual void Show() = 0;

    AdEvents events;
};

}  // namespace engine
