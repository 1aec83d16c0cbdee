/*
 * Checks advert work that is put off until later: queued calls, event handlers that change during
 * a raise, and headless adverts with their journal. Time stands still unless a test sets it, so
 * due times are exact. Posted work and handlers write to local vectors or counters, which the
 * expectations then read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdEventQueue.h"
#include "ads/AdEvents.h"
#include "ads/HeadlessAds.h"
#include "platform/Time.h"

namespace engine {
namespace {

// The clock is static: a test that left it at 500 would shift the next one's due times, hence the
// reset on both sides.
class AdsTest : public ::testing::Test {
protected:
    AdsTest() { Time::Reset(); }
    ~AdsTest() override { Time::Reset(); }
};

TEST_F(AdsTest, QueuedWorkWaitsForItsTimeAndWorkPostedWhileDeliveringWaitsForTheNextCall) {
    AdEventQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] {
        ran.push_back("load");
        queue.Post([&] { ran.push_back("retry"); });  // a handler loading again at once
    });
    queue.Post([&] { ran.push_back("late"); }, 2.0f);
    queue.Deliver();
    EXPECT_EQ(ran, (std::vector<std::string>{"load"}));
    queue.Deliver();
    EXPECT_EQ(ran, (std::vector<std::string>{"load", "retry"}));
    // The 2.0 delay counts from the reset clock, so 1.9 is too early and exactly 2.0 is due.
    Time::unscaledTime = 1.9f;
    queue.Deliver();
    EXPECT_EQ(ran.size(), 2u);
    Time::unscaledTime = 2.0f;
    queue.Deliver();
    EXPECT_EQ(ran.back(), "late");
    EXPECT_TRUE(queue.Empty());

    // Posted late in one run, delivered early in the next: the clock went back.
    Time::unscaledTime = 500.0f;
    // Due at 502, which the reset clock would take minutes to reach; the queue must run it at once
    // instead.
    queue.Post([&] { ran.push_back("stale"); }, 2.0f);
    Time::Reset();
    queue.Deliver();
    EXPECT_EQ(ran.back(), "stale");
}

TEST_F(AdsTest, AHandlerRemovedWhileAnEventIsRaisedIsNotCalled) {
    AdEvents events;
    std::vector<int> calls;
    int second = 0;
    // Takes `second` by reference because that id exists only after the next handler is
    // registered.
    events.AddHandler(AdEventType::Closed, [&](const AdEventArgs&) {
        calls.push_back(1);
        events.RemoveHandler(second);
        events.AddHandler(AdEventType::Closed, [&](const AdEventArgs&) { calls.push_back(3); });
    });
    second = events.AddHandler(AdEventType::Closed, [&](const AdEventArgs&) { calls.push_back(2); });
    events.AddHandler(AdEventType::Loaded, [&](const AdEventArgs&) { calls.push_back(9); });
    events.Raise(AdEventArgs(AdEventType::Closed));
    EXPECT_EQ(calls, (std::vector<int>{1}));
    events.Raise(AdEventArgs(AdEventType::Closed));
    // The 3 added in the first raise runs in the second; the one added in the second raise has to
    // wait in turn.
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

TEST_F(AdsTest, HeadlessAdvertsOutliveTheirNetworkSafely) {
    std::shared_ptr<InterstitialAd> kept;
    int loaded = 0;
    {
        HeadlessAds ads;
        EXPECT_EQ(&ads.RewardBasedVideo(), &ads.RewardBasedVideo()) << "one shared video";
        kept = ads.MakeInterstitial("unit");
        kept->events.AddHandler(AdEventType::Loaded, [&](const AdEventArgs&) { ++loaded; });
        kept->LoadAd(AdRequest{});
        EXPECT_FALSE(kept->IsLoaded()) << "never inside the call";
    }
    // Only the shared pointer keeps the advert now. Neither this load nor the one begun inside the
    // scope may report.
    kept->LoadAd(AdRequest{});
    kept->Show();
    EXPECT_EQ(loaded, 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A headless run may retry failed loads for hours: the journal's lists keep
// only their latest entries, while the counts keep counting.
TEST(HeadlessAdsJournal, ListsKeepTheirLatestEntriesAndCountsEverything) {
    HeadlessAds ads;
    for (int i = 0; i < 1000; ++i) ads.RewardBasedVideo().LoadAd(AdRequest{}, "unit" + std::to_string(i));
    const auto& journal = ads.journal();
    EXPECT_EQ(journal.videoLoads, 1000);
    EXPECT_LE(journal.videoUnits.size(), HeadlessAds::kMaxRecorded);
    EXPECT_GE(journal.videoUnits.size(), HeadlessAds::kMaxRecorded / 2);
    EXPECT_EQ(journal.videoUnits.back(), "unit999");
    // The list must be an unbroken tail: with 100 entries kept, the front would be unit900.
    EXPECT_EQ(journal.videoUnits.front(), "unit" + std::to_string(1000 - journal.videoUnits.size()));
}

}  // namespace
}  // namespace engine
