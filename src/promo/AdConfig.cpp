/*
 * Looks up each advertising setting anew on every call, preferring the environment to the constant
 * chosen at compile time.
 */
#include "promo/AdConfig.h"

#include <cstdlib>

#include "platform/Log.h"
#include "promo/StoreLinks.h"

namespace klondike {

namespace {
#if defined(__APPLE__)
constexpr bool kIos = true;
#else
constexpr bool kIos = false;
#endif
}  // namespace

std::string AdConfig::Setting(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // The null test must precede the dereference, since getenv gives null for an unset variable;
    // the copy stays valid if the environment changes later.
    return value && *value ? std::string(value) : std::string(fallback);
}

std::string AdConfig::AppId() { return Setting(kAppIdVariable, kIos ? IOS_APP_ID : ANDROID_APP_ID); }

std::string AdConfig::InterstitialAdUnitId() {
    return Setting(kInterstitialVariable, kIos ? IOS_INTERSTITIAL_ADUNIT_ID : ANDROID_INTERSTITIAL_ADUNIT_ID);
}

std::string AdConfig::RewardedAdUnitId() {
    return Setting(kRewardedVariable, kIos ? IOS_REWARDED_ADUNIT_ID : ANDROID_REWARDED_ADUNIT_ID);
}

std::string AdConfig::OtherAppsUrl() {
    std::string url = Setting(kOtherAppsVariable, OTHER_APPS_URL);
    // Nothing remembers a refusal, so a bad override logs its warning on each call.
    if (StoreLinks::IsWebLink(url)) return url;
    engine::Log::Warning(kBadOtherAppsLine);
    return OTHER_APPS_URL;
}

}  // namespace klondike
