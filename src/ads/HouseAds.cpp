/*
 * Fills and shows house adverts from panels found in the current scene, and turns the outcome into
 * advert events. A load picks its creative at once but reports through a queue, so the advert can
 * be shown only after Poll has delivered that entry. Showing hands the creative to a panel, whose
 * finishing callback posts the closing events to the same queue. The adverts share one core with
 * the network, holding that queue and the initialised flag, without which no load fills.
 */
#include "ads/HouseAds.h"

#include <vector>

#include "ads/AdEventQueue.h"
#include "ads/HouseAdPanel.h"
#include "platform/Scene.h"

namespace engine {

struct HouseAds::Core {
    AdEventQueue queue;
    std::string appId;
    bool initialised = false;
};

namespace {

// Searched afresh for each load and show, as the panel belongs to the scene and no pointer to it
// is kept. The first panel of the kind wins; without a scene the result is null.
HouseAdPanel* FindPanel(HouseAdPanel::Kind kind) {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    for (HouseAdPanel* panel : scene->FindObjectsOfType<HouseAdPanel>())
        if (panel->kind == kind) return panel;
    return nullptr;
}

// The load-and-show cycle one advert object shares with the other kind.
class Slot {
public:
    Slot(std::shared_ptr<HouseAds::Core> core, HouseAdPanel::Kind kind) : core_(std::move(core)), kind_(kind) {}

    // self is the advert object that owns this slot and carries the events.
    template <class Ad>
    void Load(const std::shared_ptr<Ad>& self) {
        std::string reason = Fill();
        // Held weakly by the queued call: the advert owns the core and so its queue, and a strong
        // pointer there would keep a dropped advert alive until delivery.
        std::weak_ptr<Ad> weak = self;
        core_->queue.Post([weak, reason] {
            auto ad = weak.lock();
            if (!ad) return;
            if (reason.empty()) {
                // Set before the event is raised, so that a Loaded handler can call Show at once.
                ad->slot().loaded_ = true;
                ad->events.Raise(AdEventArgs(AdEventType::Loaded));
            } else {
                ad->events.Raise(AdEventArgs(AdEventType::FailedToLoad, reason));
            }
        }, reason.empty() ? 0.0f : failuresInARow_++ == 0 ? HouseAds::kNoFillDelay : HouseAds::kNoFillSpacing);
        // A fill ends the run of failures: loads that fail, fail, fill and fail are answered after
        // 2, 30, 0 and 2 seconds.
        if (reason.empty()) failuresInARow_ = 0;
    }

    template <class Ad>
    void Show(const std::shared_ptr<Ad>& self) {
        if (!loaded_) return;
        // Spent before presenting: another Show does nothing until a further load completes.
        loaded_ = false;
        std::weak_ptr<Ad> weak = self;
        std::weak_ptr<HouseAds::Core> core = core_;
        bool rewarded = kind_ == HouseAdPanel::Kind::Rewarded;
        auto finished = [weak, core, rewarded](bool watchedToEnd) {
            auto queue = core.lock();
            if (!queue) return;
            queue->queue.Post([weak, rewarded, watchedToEnd] {
                auto ad = weak.lock();
                if (!ad) return;
                // Reward and closing travel in one queue entry, so the reward is always raised
                // first.
                if (rewarded && watchedToEnd) ad->events.Raise(AdEventArgs::Reward(HouseAds::kRewardType, 1));
                ad->events.Raise(AdEventArgs(AdEventType::Closed));
            });
        };
        HouseAdPanel* panel = FindPanel(kind_);
        // The panel went (or is busy) since the load: the advert is over unseen.
        if (!panel || !panel->Present(creative_, finished)) finished(false);
    }

    bool loaded() const { return loaded_; }

private:
    // Picks the creative to show; the failure's reason, or empty when filled.
    std::string Fill() {
        if (!core_->initialised) return HouseAds::kNotInitialisedMessage;
        HouseAdPanel* panel = FindPanel(kind_);
        std::vector<AdCreative> creatives = panel ? panel->Creatives() : std::vector<AdCreative>{};
        if (creatives.empty()) return HouseAds::kNoFillMessage;
        // Only a fill advances the counter. Three creatives come in the order 0, 1, 2, 0; the
        // remainder is taken from the present count, which may differ between loads.
        creative_ = creatives[nextCreative_++ % creatives.size()];
        return {};
    }

    std::shared_ptr<HouseAds::Core> core_;
    HouseAdPanel::Kind kind_;
    AdCreative creative_;
    // Successive adverts of one object promote successive apps.
    size_t nextCreative_ = 0;
    int failuresInARow_ = 0;
    bool loaded_ = false;
};

class HouseInterstitial : public InterstitialAd, public std::enable_shared_from_this<HouseInterstitial> {
public:
    explicit HouseInterstitial(std::shared_ptr<HouseAds::Core> core)
        : slot_(std::move(core), HouseAdPanel::Kind::Interstitial) {}
    void LoadAd(const AdRequest&) override { slot_.Load(shared_from_this()); }
    bool IsLoaded() const override { return slot_.loaded(); }
    void Show() override { slot_.Show(shared_from_this()); }
    Slot& slot() { return slot_; }

private:
    Slot slot_;
};

class HouseVideo : public RewardBasedVideoAd, public std::enable_shared_from_this<HouseVideo> {
public:
    explicit HouseVideo(std::shared_ptr<HouseAds::Core> core) : slot_(std::move(core), HouseAdPanel::Kind::Rewarded) {}
    // One video object serves every unit: the house network has one kind of video.
    void LoadAd(const AdRequest&, const std::string&) override { slot_.Load(shared_from_this()); }
    bool IsLoaded() const override { return slot_.loaded(); }
    void Show() override { slot_.Show(shared_from_this()); }
    Slot& slot() { return slot_; }

private:
    Slot slot_;
};

}  // namespace

// The video is built from core_, which therefore has to stay declared before video_.
HouseAds::HouseAds() : core_(std::make_shared<Core>()), video_(std::make_shared<HouseVideo>(core_)) {}

// Adverts may keep the core alive after this, so results still waiting are dropped here
// explicitly.
HouseAds::~HouseAds() { core_->queue.Clear(); }

void HouseAds::Initialize(const std::string& appId) {
    core_->appId = appId;
    core_->initialised = true;
}

std::shared_ptr<InterstitialAd> HouseAds::MakeInterstitial(const std::string&) {
    return std::make_shared<HouseInterstitial>(core_);
}

RewardBasedVideoAd& HouseAds::RewardBasedVideo() { return *video_; }

void HouseAds::Poll() { core_->queue.Deliver(); }

const std::string& HouseAds::appId() const { return core_->appId; }

}  // namespace engine
