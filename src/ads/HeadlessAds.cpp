/*
 * Simulates an advertising network: loads and shows are counted in a journal, and their results
 * are posted to a queue as events. The network and its adverts share one Core, which holds the
 * queue, the journal and a pointer back to the network's settings. A delivered load sets the
 * advert's flag, Show uses that flag up and posts the closing events, and nothing is raised until
 * Poll delivers what is due.
 */
#include "ads/HeadlessAds.h"

#include "platform/Network.h"

namespace engine {

// Shared with the adverts, which may outlive the network object.
struct HeadlessAds::Core {
    // Null once the network is destroyed, so it is checked before each use.
    HeadlessAds* owner = nullptr;
    AdEventQueue queue;
    Journal journal;

    // Why a load fails now, or empty when it fills.
    std::string FailureReason() const {
        if (!Network::Current().IsReachable()) return kOfflineMessage;
        if (owner && !owner->fill) return kNoFillMessage;
        return {};
    }
    float FailureDelay() const { return owner ? owner->failureDelay : 0.0f; }
};

namespace {

// Completes a load of ad (an InterstitialAd or the video) later: the flag
// goes up before Loaded is raised, so a handler can show it at once.
template <class Ad>
void PostLoad(HeadlessAds::Core& core, const std::shared_ptr<Ad>& ad, bool& loaded) {
    // The outcome is settled at the call: a connection lost before delivery does not change it.
    std::string reason = core.FailureReason();
    std::weak_ptr<Ad> weak = ad;
    // Points into the advert itself, so it may be used only after weak.lock() has succeeded.
    bool* flag = &loaded;
    core.queue.Post([weak, flag, reason] {
        auto self = weak.lock();
        if (!self) return;
        if (reason.empty()) {
            *flag = true;
            self->events.Raise(AdEventArgs(AdEventType::Loaded));
        } else {
            self->events.Raise(AdEventArgs(AdEventType::FailedToLoad, reason));
        }
    }, reason.empty() ? 0.0f : core.FailureDelay());
}

class Interstitial : public InterstitialAd, public std::enable_shared_from_this<Interstitial> {
public:
    explicit Interstitial(std::shared_ptr<HeadlessAds::Core> core) : core_(std::move(core)) {}

    void LoadAd(const AdRequest&) override {
        ++core_->journal.interstitialLoads;
        PostLoad(*core_, shared_from_this(), loaded_);
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_) return;
        // Show uses up the load: a second call returns above until another load has been
        // delivered.
        loaded_ = false;
        ++core_->journal.interstitialShows;
        std::weak_ptr<Interstitial> weak = shared_from_this();
        core_->queue.Post([weak] {
            if (auto self = weak.lock()) self->events.Raise(AdEventArgs(AdEventType::Closed));
        });
    }

private:
    std::shared_ptr<HeadlessAds::Core> core_;
    bool loaded_ = false;
};

class Video : public RewardBasedVideoAd, public std::enable_shared_from_this<Video> {
public:
    explicit Video(std::shared_ptr<HeadlessAds::Core> core) : core_(std::move(core)) {}

    void LoadAd(const AdRequest&, const std::string& adUnitId) override {
        ++core_->journal.videoLoads;
        core_->journal.Record(core_->journal.videoUnits, adUnitId);
        PostLoad(*core_, shared_from_this(), loaded_);
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_ || !core_->owner) return;
        loaded_ = false;
        ++core_->journal.videoShows;
        // Both are copied now, so settings changed between Show and the next Poll do not alter
        // this video.
        bool paid = core_->owner->watchVideosToEnd;
        AdEventArgs reward = AdEventArgs::Reward(core_->owner->rewardType, core_->owner->rewardAmount);
        std::weak_ptr<Video> weak = shared_from_this();
        core_->queue.Post([weak, paid, reward] {
            auto self = weak.lock();
            if (!self) return;
            // The reward comes before Closed, and self keeps the video alive through both.
            if (paid) self->events.Raise(reward);
            self->events.Raise(AdEventArgs(AdEventType::Closed));
        });
    }

private:
    std::shared_ptr<HeadlessAds::Core> core_;
    bool loaded_ = false;
};

}  // namespace

void HeadlessAds::Journal::Record(std::vector<std::string>& list, const std::string& entry) {
    // At the limit the older half goes in one erase, which keeps the list bounded and the newest
    // entries in it.
    if (list.size() >= kMaxRecorded) list.erase(list.begin(), list.begin() + kMaxRecorded / 2);
    list.push_back(entry);
}

// video_ is built from core_, so core_ has to be declared before it in the class.
HeadlessAds::HeadlessAds() : core_(std::make_shared<Core>()), video_(std::make_shared<Video>(core_)) {
    core_->owner = this;
}

// Adverts still held elsewhere keep Core alive, but what they post from now on is not delivered,
// since only Poll runs the queue.
HeadlessAds::~HeadlessAds() {
    core_->owner = nullptr;
    core_->queue.Clear();
}

void HeadlessAds::Initialize(const std::string& appId) { core_->journal.Record(core_->journal.initialised, appId); }

std::shared_ptr<InterstitialAd> HeadlessAds::MakeInterstitial(const std::string& adUnitId) {
    core_->journal.Record(core_->journal.interstitialUnits, adUnitId);
    return std::make_shared<Interstitial>(core_);
}

RewardBasedVideoAd& HeadlessAds::RewardBasedVideo() { return *video_; }

void HeadlessAds::Poll() { core_->queue.Deliver(); }

const HeadlessAds::Journal& HeadlessAds::journal() const { return core_->journal; }

bool HeadlessAds::Idle() const { return core_->queue.Empty(); }

}  // namespace engine
