/*
 * Runs AdManager against a simulated advert network and reads the results from its journal of
 * requests and shows, the coin balance, the log and the list of opened addresses. The network
 * answers when a test calls Step: a load completes or fails, a shown advert closes, a reward is
 * paid. Tests therefore often check right after an action that nothing has changed yet, then step
 * and check again. AdManager::instance and AdManager::isClicked are static, so two managers in one
 * scene share them. The last test covers AdConfig alone, whose values come from environment
 * variables with built-in defaults.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "promo/AdConfig.h"
#include "promo/AdManager.h"
#include "promo/PromoFixture.h"
#include "themes/CoinManager.h"

namespace {

using klondike::AdConfig;
using klondike::AdManager;
using klondike::CoinManager;

class AdManagerTest : public PromoFixture {
protected:
    void SetUp() override {
        // Failures are reported without a wait; the retry test relies on this when it expects a
        // failed load in every frame.
        ads.failureDelay = 0;
        // A known starting balance lets payments be read as totals: 130 after one reward, 160
        // after two.
        prefs.SetInt(CoinManager::COIN, 100);
    }
    // An AdManager on a node of its own, as the scene has it.
    AdManager* AddAdManager(const std::string& name = "Ads") {
        // The component is added while the node is still outside the scene. The raw pointer stays
        // usable after the node is handed over, but only until the scene destroys that node.
        auto n = std::make_unique<engine::Node>(name);
        auto* manager = n->AddComponent<AdManager>();
        (void)scene.Instantiate(std::move(n), root);
        return manager;
    }
    const engine::HeadlessAds::Journal& journal() const { return ads.journal(); }
};

// Registering and starting are separate steps: the instance is set by the time the helper returns,
// while initialising and the first requests wait for a frame. They go out before that frame's
// poll, so one Step is enough to have both adverts loaded.
TEST_F(AdManagerTest, BeforeTheFirstFrameItInitialisesAndRequestsBothAdverts) {
    AdManager* manager = AddAdManager();
    EXPECT_EQ(AdManager::instance, manager);
    EXPECT_TRUE(journal().initialised.empty()) << "not at creation";
    Step();
    EXPECT_EQ(journal().initialised, std::vector<std::string>{AdConfig::AppId()});
    EXPECT_EQ(journal().interstitialUnits, std::vector<std::string>{AdConfig::InterstitialAdUnitId()});
    EXPECT_EQ(journal().videoUnits, std::vector<std::string>{AdConfig::RewardedAdUnitId()});
    EXPECT_EQ(journal().interstitialLoads, 1);
    EXPECT_TRUE(manager->interstitial->IsLoaded()) << "loads complete at the frame's poll";
    EXPECT_TRUE(manager->rewardBasedVideo->IsLoaded());
}

TEST_F(AdManagerTest, AWantedInterstitialShowsNowOrTheMomentItHasLoaded) {
    AdManager* manager = AddAdManager();
    Step();
    manager->setClick();
    manager->ShowInterstialAd();
    EXPECT_EQ(journal().interstitialShows, 1) << "loaded: shown at once";
    EXPECT_TRUE(AdManager::isClicked) << "until it closes";

    Step();  // closed: the wish is over and the next one is requested
    EXPECT_FALSE(AdManager::isClicked);
    EXPECT_EQ(journal().interstitialLoads, 2);
    ASSERT_FALSE(manager->interstitial->IsLoaded()) << "the new load completes at the next poll";

    // With nothing loaded, the show call has no visible effect. The wish left in isClicked is what
    // makes the completing load show the advert.
    manager->setClick();
    manager->ShowInterstialAd();
    EXPECT_EQ(journal().interstitialShows, 1) << "nothing to show yet";
    Step();
    EXPECT_EQ(journal().interstitialShows, 2) << "shown as its load completed";

    // Loaded, but nobody asked: it waits.
    Step(3);
    // The three frames are: the second advert closes and a third is requested, that load
    // completes, and one idle frame in which it must not show by itself.
    EXPECT_TRUE(manager->interstitial->IsLoaded());
    EXPECT_EQ(journal().interstitialShows, 2);
    manager->ShowInterstialAd();
    EXPECT_EQ(journal().interstitialShows, 3) << "showing needs no wish";
}

TEST_F(AdManagerTest, FailedLoadsAreRetriedAtOnceDropTheWishAndAreLoggedOncePerFailingStretch) {
    network.reachable = false;
    AdManager* manager = AddAdManager();
    manager->setClick();
    // The first frame requests, fails and requests again, which makes two loads; five more frames
    // add one each, hence seven.
    Step(6);
    // A load a frame for each advert: requested, failed at the next poll, requested again.
    EXPECT_EQ(journal().interstitialLoads, 7);
    EXPECT_EQ(journal().videoLoads, 7);
    EXPECT_EQ(engine::Log::Count(AdManager::kInterstitialFailedLine), 1);
    EXPECT_EQ(engine::Log::Count(AdManager::kVideoFailedLine), 1);
    EXPECT_FALSE(AdManager::isClicked) << "a failed load drops the wish";

    network.reachable = true;
    // The seventh load was requested while the network was down and still fails in the first of
    // these frames. Its retry, the eighth, succeeds in the second.
    Step(2);
    EXPECT_TRUE(manager->interstitial->IsLoaded());
    EXPECT_TRUE(manager->rewardBasedVideo->IsLoaded());
    EXPECT_EQ(journal().interstitialShows, 0) << "the game no longer wants it";
    EXPECT_EQ(journal().interstitialLoads, 8) << "loaded: no more requests";

    // A new stretch of failures after a success is reported again, once.
    network.reachable = false;
    // Showing uses up both loaded adverts. They close in the next frame, and the replacement loads
    // then fail in the three frames after it, adding a single line per advert.
    manager->ShowInterstialAd();
    manager->ShowVideoAd();
    Step(4);
    EXPECT_EQ(engine::Log::Count(AdManager::kInterstitialFailedLine), 2);
    EXPECT_EQ(engine::Log::Count(AdManager::kVideoFailedLine), 2);
}

TEST_F(AdManagerTest, AWatchedVideoPaysThirtyWhateverTheNetworkReportsAndADismissedOneNothing) {
    // The reported type and amount differ from the game's own reward on purpose: a balance of 600
    // would mean that the network's figure had been used.
    ads.rewardType = "gems";
    ads.rewardAmount = 500;
    AdManager* manager = AddAdManager();
    Step();
    manager->ShowVideoAd();
    EXPECT_EQ(CoinManager::Coins(), 100) << "paid when the network says so, later";
    Step();
    EXPECT_EQ(CoinManager::Coins(), 130);
    EXPECT_EQ(journal().videoLoads, 2) << "closed: the next video is requested";

    ads.watchVideosToEnd = false;
    // The second video, requested when the first closed, completes its load here. After the
    // unrewarded show, two frames are needed to close it and load the third.
    Step();
    manager->ShowVideoAd();
    Step(2);
    EXPECT_EQ(CoinManager::Coins(), 130);
    EXPECT_EQ(journal().videoShows, 2);
    EXPECT_EQ(journal().videoLoads, 3);

    // Once shown, nothing is loaded until the next load completes: asking again does nothing.
    ads.watchVideosToEnd = true;
    Step();
    ASSERT_TRUE(manager->rewardBasedVideo->IsLoaded());
    manager->ShowVideoAd();
    manager->ShowVideoAd();
    EXPECT_EQ(journal().videoShows, 3);
    Step();
    EXPECT_EQ(CoinManager::Coins(), 160);
}

TEST_F(AdManagerTest, ASecondAdManagerRemovesItselfAndTheFirstPaysOnce) {
    AdManager* first = AddAdManager("Ads");
    Step();
    AdManager* second = AddAdManager("MoreAds");
    EXPECT_EQ(AdManager::instance, first);
    // The pointer is checked before the next Step because that frame destroys the second manager's
    // node; it must not be used afterwards.
    ASSERT_NE(second, nullptr);
    Step();
    EXPECT_EQ(scene.Find("MoreAds"), nullptr) << "its object is gone";
    EXPECT_EQ(journal().initialised.size(), 1u);

    first->ShowVideoAd();
    Step();
    // Two sets of handlers on the shared video would have paid twice and given 160.
    EXPECT_EQ(CoinManager::Coins(), 130);
    first->setClick();
    first->ShowInterstialAd();
    EXPECT_EQ(journal().interstitialShows, 1);
    Step();
    EXPECT_FALSE(AdManager::isClicked) << "the survivor's handlers still answer";
}

TEST_F(AdManagerTest, GoingAwayDetachesFromTheSharedVideoAndFreesTheInstance) {
    AdManager* manager = AddAdManager();
    Step();
    // The video belongs to the network and outlives the manager. A handler left attached would be
    // called on a destroyed component when the pending reward arrives in the Step below.
    manager->ShowVideoAd();  // the reward is raised after the manager has gone
    scene.Destroy(manager->node());
    scene.FlushDestroyed();
    EXPECT_EQ(AdManager::instance, nullptr);
    EXPECT_EQ(ads.RewardBasedVideo().events.HandlerCount(), 0u);
    Step();
    EXPECT_EQ(CoinManager::Coins(), 100);
    AdManager* next = AddAdManager();
    EXPECT_EQ(AdManager::instance, next) << "a new run's manager registers";
}

TEST_F(AdManagerTest, StoreButtonsOpenTheGamesPageAndTheMakersPage) {
    AdManager* manager = AddAdManager();
    app.SetBundleIdentifier("com.example.klondike");
    manager->RateUs();
    manager->OtherApps();
    ASSERT_EQ(app.OpenedUrls().size(), 2u);
    EXPECT_EQ(app.OpenedUrls()[0], "market://details?id=com.example.klondike");
    EXPECT_EQ(app.OpenedUrls()[1], AdConfig::OTHER_APPS_URL);

    // The space and the ampersand make this an invalid package name, so no third address is opened
    // and the refusal is logged.
    app.SetBundleIdentifier("com.example klondike&x=1");
    manager->RateUs();
    EXPECT_EQ(app.OpenedUrls().size(), 2u);
    EXPECT_TRUE(engine::Log::Contains(AdManager::kBadBundleLine));
}

TEST(AdConfigTest, SettingsOverrideTheBuiltInValuesAndABadMakerLinkIsRefused) {
    ::setenv(AdConfig::kAppIdVariable, "house-app~staging", 1);
    ::setenv(AdConfig::kInterstitialVariable, "", 1);
    // Environment variables belong to the whole process, so they are unset again below. EXPECT
    // rather than ASSERT lets the test reach that clean-up after a failed check.
    EXPECT_EQ(AdConfig::AppId(), "house-app~staging");
    EXPECT_EQ(AdConfig::InterstitialAdUnitId(), AdConfig::ANDROID_INTERSTITIAL_ADUNIT_ID) << "empty: built in";
    ::unsetenv(AdConfig::kAppIdVariable);
    ::unsetenv(AdConfig::kInterstitialVariable);
    // The default returns as soon as the variable is gone, so the value must be read on each call
    // and not cached.
    EXPECT_EQ(AdConfig::AppId(), AdConfig::ANDROID_APP_ID);

    engine::Log::Clear();
    ::setenv(AdConfig::kOtherAppsVariable, "https://store.example/dev/klondike", 1);
    EXPECT_EQ(AdConfig::OtherAppsUrl(), "https://store.example/dev/klondike");
    ::setenv(AdConfig::kOtherAppsVariable, "javascript:alert(1)", 1);
    // A link with a script scheme is not passed on; the built-in address takes its place.
    EXPECT_EQ(AdConfig::OtherAppsUrl(), AdConfig::OTHER_APPS_URL);
    EXPECT_TRUE(engine::Log::Contains(AdConfig::kBadOtherAppsLine));
    ::unsetenv(AdConfig::kOtherAppsVariable);
}

}  // namespace
