#pragma once
#include <string>

namespace klondike {

// The advertising identifiers and store links this build uses. They are
// deployment settings, not secrets: each built-in value can be replaced from
// the environment (the variable named beside it) without a rebuild.
struct AdConfig {
    // ---- the house-ads network's identifiers, one set per phone system
    static constexpr const char* ANDROID_APP_ID = "house-app~klondike-android";
    static constexpr const char* ANDROID_INTERSTITIAL_ADUNIT_ID = "house-unit/klondike-android/interstitial";
    static constexpr const char* ANDROID_REWARDED_ADUNIT_ID = "house-unit/klondike-android/rewarded";
    // The network's published test identifiers.
    static constexpr const char* IOS_APP_ID = "house-app~test";
    static constexpr const char* IOS_INTERSTITIAL_ADUNIT_ID = "house-unit/test/interstitial";
    static constexpr const char* IOS_REWARDED_ADUNIT_ID = "house-unit/test/rewarded";

    // The store's page listing the maker's apps.
    static constexpr const char* OTHER_APPS_URL = "https://apps.invalid/developer/klondike";

    static constexpr const char* kAppIdVariable = "KLONDIKE_AD_APP_ID";
    static constexpr const char* kInterstitialVariable = "KLONDIKE_AD_INTERSTITIAL_UNIT";
    static constexpr const char* kRewardedVariable = "KLONDIKE_AD_REWARDED_UNIT";
    static constexpr const char* kOtherAppsVariable = "KLONDIKE_OTHER_APPS_URL";

    // This platform's set (desktop builds take the Android one, whose store
    // links they open), each overridden by its variable when that is set and
    // not empty.
    static std::string AppId();
    static std::string InterstitialAdUnitId();
    static std::string RewardedAdUnitId();
    // The maker's page; an override that is not an http(s) link is refused
    // and logged, and the built-in link is used.
    static std::string OtherAppsUrl();

    // The value of variable, or fallback when it is unset or empty.
    static std::string Setting(const char* variable, const char* fallback);

    static constexpr const char* kBadOtherAppsLine = "Ignoring KLONDIKE_OTHER_APPS_URL: not an http(s) link";
};

}  // namespace klondike
