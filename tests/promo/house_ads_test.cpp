/*
 * Tests the game's own advertising panels together with AdManager, on a network that promotes
 * entries of the more-games list. AddApp supplies such an entry; a load can then fill, the manager
 * shows it, and the panel displays that app's name and icon until it is closed. Closing is
 * reported back in a later frame, which pays any reward and requests the next advert, so the tests
 * step after pressing a button. With no entries, loads fail at spaced intervals. A separate test
 * at the end checks the loader scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/HouseAdPanel.h"
#include "ads/HouseAds.h"
#include "app/LoaderScene.h"
#include "app/PromoPanels.h"
#include "platform/Log.h"
#include "promo/AdManager.h"
#include "promo/AppData.h"
#include "promo/PromoFixture.h"
#include "themes/CoinManager.h"

namespace {

using engine::HouseAdPanel;
using klondike::AdManager;
using klondike::CoinManager;

// The real advertising panels of the game on the built-in network, with
// entries of the more-games list to promote (their icons already stored).
class HouseAdsTest : public PromoFixture {
protected:
    void SetUp() override {
        // The house network is made current before the panels and the manager exist, so that they
        // work with it and not with the fixture's network.
        engine::Ads::SetCurrent(&house);
        prefs.SetInt(CoinManager::COIN, 100);
        auto holder = std::make_unique<engine::Node>("Promo");
        klondike::PromoPanels::BuildAdvertising(holder.get(), klondike::GameSceneAssets{});
        (void)scene.Instantiate(std::move(holder), root);
        // The manager comes with the tree that BuildAdvertising makes. If it is missing, the fatal
        // check ends the set-up and the test body is not run.
        manager = AdManager::instance;
        ASSERT_NE(manager, nullptr);
        interstitialPanel = scene.Find("HouseAdInterstitial")->GetComponent<HouseAdPanel>();
        videoPanel = scene.Find("HouseAdRewarded")->GetComponent<HouseAdPanel>();
    }

    void AddApp(int id, const std::string& name, const std::string& package) {
        // The icon file must exist before SetupApp, which then takes the picture from storage
        // under the same id. The address passed below is a mere placeholder.
        ASSERT_TRUE(files->WriteAllBytes(klondike::AppData::IconFileName(id), *engine::Images::EncodePng(Icon())));
        engine::Node* entry = scene.Instantiate(klondike::PromoPanels::BuildAppEntry(nullptr), root);
        entry->GetComponent<klondike::AppData>()->SetupApp(id, name, package, server.Url("/unused.png"));
    }

    // Shown and Hidden are not opposites: both demand that flag, opacity and touch blocking agree.
    // A half-faded panel, or an invisible one that still catches touches, satisfies neither.
    static bool Shown(const HouseAdPanel* panel) {
        return panel->IsShowing() && panel->fader->alpha() == 1.0f && panel->fader->blocksRaycasts;
    }
    static bool Hidden(const HouseAdPanel* panel) {
        return !panel->IsShowing() && panel->fader->alpha() == 0.0f && !panel->fader->blocksRaycasts;
    }
    // Gives null when there is no such node or it has no button.
    engine::Button* ButtonNamed(const std::string& name) {
        engine::Node* n = scene.Find(name);
        return n ? n->GetComponent<engine::Button>() : nullptr;
    }

    engine::HouseAds house;
    AdManager* manager = nullptr;
    HouseAdPanel* interstitialPanel = nullptr;
    HouseAdPanel* videoPanel = nullptr;
};

TEST_F(HouseAdsTest, TheRewardedPanelCountsDownClosesOnlyAtTheEndAndPaysThirty) {
    AddApp(0, "Spider", "com.example.spider");
    Step(2);
    ASSERT_TRUE(manager->rewardBasedVideo->IsLoaded());
    EXPECT_TRUE(Hidden(videoPanel));

    manager->ShowVideoAd();
    ASSERT_TRUE(Shown(videoPanel));
    EXPECT_EQ(videoPanel->title->text(), "Spider");
    ASSERT_NE(videoPanel->icon->sprite, nullptr);
    EXPECT_EQ(videoPanel->icon->sprite->texture->width(), 3) << "the app's own icon";
    EXPECT_EQ(videoPanel->countdownLabel->text(), "Reward in 5");

    engine::Button* close = ButtonNamed("HouseAdRewardedCloseBtn");
    ASSERT_NE(close, nullptr);
    // The countdown runs for five seconds, so at 4.8 the panel must still refuse to close, whether
    // through the button or through a direct call to Close.
    StepSeconds(4.8f);
    EXPECT_EQ(close->shownState(), engine::Selectable::State::Disabled) << "greyed while counting down";
    EXPECT_FALSE(close->Press()) << "not skippable before the end";
    videoPanel->Close();
    EXPECT_TRUE(Shown(videoPanel)) << "neither by its button nor otherwise";
    EXPECT_EQ(CoinManager::Coins(), 100);

    // The install button works during the countdown, and opening the store neither closes the
    // panel nor ends the wait.
    ASSERT_TRUE(ButtonNamed("HouseAdRewardedInstallBtn")->Press());
    ASSERT_EQ(app.OpenedUrls().size(), 1u);
    EXPECT_EQ(app.OpenedUrls()[0], "market://details?id=com.example.spider");

    // 4.8 and 0.4 seconds make 5.2, just past the end of the countdown.
    StepSeconds(0.4f);
    EXPECT_EQ(videoPanel->countdownLabel->text(), HouseAdPanel::kRewardEarnedText);
    EXPECT_EQ(close->shownState(), engine::Selectable::State::Normal);
    EXPECT_TRUE(close->Press());
    EXPECT_TRUE(Hidden(videoPanel));
    // Closing does not pay at once: the reward arrives with this frame, and the next one completes
    // the following video's load.
    Step();
    EXPECT_EQ(CoinManager::Coins(), 130);
    Step();
    EXPECT_TRUE(manager->rewardBasedVideo->IsLoaded()) << "the next video is ready";
}

TEST_F(HouseAdsTest, AWantedInterstitialShowsSuccessiveAppsAndClosesAtOnce) {
    AddApp(0, "Spider", "com.example.spider");
    AddApp(1, "Freecell", "com.example.freecell");
    Step(2);
    std::vector<std::string> titles;
    // The titles are collected over two rounds and compared in order afterwards, so showing the
    // same app twice would fail.
    for (int i = 0; i < 2; ++i) {
        manager->setClick();
        manager->ShowInterstialAd();
        ASSERT_TRUE(Shown(interstitialPanel)) << i;
        titles.push_back(interstitialPanel->title->text());
        EXPECT_TRUE(ButtonNamed("HouseAdCloseBtn")->Press()) << "no countdown";
        EXPECT_TRUE(Hidden(interstitialPanel));
        Step(2);  // closed, then the next one loaded
        EXPECT_FALSE(AdManager::isClicked);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Spider", "Freecell"}));
    EXPECT_EQ(CoinManager::Coins(), 100) << "interstitials pay nothing";
}

// Nothing to promote: the first failure comes after kNoFillDelay and is
// retried at once; while nothing can fill, each later answer waits
// kNoFillSpacing, and the log says it once per advert, not per retry.
TEST_F(HouseAdsTest, WithNothingToPromoteFailuresAreSpacedAndLoggedOnceUntilTheListArrives) {
    int interstitialFailures = 0, videoFailures = 0;
    // These handlers count failures alongside the manager's own, since the log reports a stretch
    // of failures just once. They capture local variables by reference and are valid only while
    // this test body runs.
    manager->interstitial->events.AddHandler(engine::AdEventType::FailedToLoad,
                                             [&](const engine::AdEventArgs&) { ++interstitialFailures; });
    manager->rewardBasedVideo->events.AddHandler(engine::AdEventType::FailedToLoad,
                                                 [&](const engine::AdEventArgs&) { ++videoFailures; });
    Step();
    // The extra half second keeps the checks clear of the exact moments of failure: this one falls
    // at about 2.5 s, the next at about 62.5 s.
    StepSeconds(engine::HouseAds::kNoFillDelay + 0.5f);
    EXPECT_EQ(interstitialFailures, 1);
    EXPECT_EQ(videoFailures, 1);
    StepSeconds(engine::HouseAds::kNoFillSpacing * 2);
    EXPECT_EQ(interstitialFailures, 3) << "at 2 s, 32 s and 62 s";
    EXPECT_EQ(videoFailures, 3);
    EXPECT_EQ(engine::Log::Count(AdManager::kInterstitialFailedLine), 1);
    EXPECT_EQ(engine::Log::Count(AdManager::kVideoFailedLine), 1);
    // This wish does not last. The load in flight fails at about 92 s and drops it, so the advert
    // loaded after that stays unshown until the wish is set again below.
    manager->setClick();
    manager->ShowInterstialAd();
    EXPECT_TRUE(Hidden(interstitialPanel));

    AddApp(0, "Spider", "com.example.spider");
    // The load in flight still fails; the one after it fills.
    StepSeconds(engine::HouseAds::kNoFillSpacing + 0.1f);
    ASSERT_TRUE(manager->interstitial->IsLoaded());
    ASSERT_TRUE(manager->rewardBasedVideo->IsLoaded());
    manager->setClick();
    manager->ShowInterstialAd();
    EXPECT_TRUE(Shown(interstitialPanel));
    EXPECT_EQ(interstitialPanel->title->text(), "Spider");
    // Success does not add a line, and the failures before it all belonged to one stretch.
    EXPECT_EQ(engine::Log::Count(AdManager::kInterstitialFailedLine), 1);
}

TEST_F(PromoFixture, TheLoaderSceneAsksForTheGameScene) {
    // The loader gets a scene of its own, apart from the fixture's.
    engine::Scene loader;
    klondike::LoaderScene::Build(loader);
    // No frame is stepped, so the request must be made while the scene is built. Comparing with an
    // optional also fails if nothing was requested.
    EXPECT_EQ(app.TakeRequestedScene(), std::optional<int>(1));
}

}  // namespace
