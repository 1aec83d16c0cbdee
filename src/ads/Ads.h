#pragma once
#include <memory>
#include <string>

#include "ads/InterstitialAd.h"
#include "ads/RewardBasedVideoAd.h"

namespace engine {

// The advertising network: interstitials and the rewarded video. Events are
// never raised inside the call that causes them; they wait for Poll, which
// the main loop calls once a frame, so every handler runs on the main loop.
class Ads {
public:
    virtual ~Ads() = default;

    // Done once, before the first request.
    virtual void Initialize(const std::string& appId) = 0;
    // A new interstitial for this ad unit.
    virtual std::shared_ptr<InterstitialAd> MakeInterstitial(const std::string& adUnitId) = 0;
    // The application's one rewarded video: the same object every time.
    virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
    // Raises the events that are due. Events raised by the handlers it calls
    // wait for the next Poll, so a handler that loads again at once does not
    // spin inside one frame.
    virtual void Poll() = 0;

    // The network the game uses: the house ads (made on first use) until SetCurrent.
    static Ads& Current();
    // Makes ads the current one (not owned); nullptr restores the default.
    static void SetCurrent(Ads* ads);
};

}  // namespace engine
