/*
 * Picks the network in use through function-local statics, built on first use, so static
 * initialisation order does not matter.
 */
#include "ads/Ads.h"

#include "ads/HouseAds.h"

namespace engine {

namespace {
Ads*& Override() {
    static Ads* current = nullptr;
    return current;
}
}  // namespace

Ads& Ads::Current() {
    if (Ads* ads = Override()) return *ads;
    static HouseAds fallback;
    return fallback;
}

void Ads::SetCurrent(Ads* ads) { Override() = ads; }

}  // namespace engine
