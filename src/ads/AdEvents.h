#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// What an advert reports to the game.
enum class AdEventType { Loaded, FailedToLoad, Closed, Rewarded };

struct AdEventArgs {
    AdEventArgs() = default;
    explicit AdEventArgs(AdEventType t, std::string why = {}) : type(t), message(std::move(why)) {}
    static AdEventArgs Reward(std::string kind, double amount) {
        AdEventArgs args(AdEventType::Rewarded);
        args.rewardType = std::move(kind);
        args.rewardAmount = amount;
        return args;
    }

    AdEventType type = AdEventType::Loaded;
    std::string message;     // FailedToLoad: why
    std::string rewardType;  // Rewarded: as the network reports it
    double rewardAmount = 0;
};

// An ad request. Ours are always empty: no keywords, no targeting.
struct AdRequest {};

// The handlers attached to one advert, called for each of its events.
class AdEvents {
public:
    using Handler = std::function<void(const AdEventArgs&)>;

    // Returns the id to remove the handler with.
    int AddHandler(AdEventType type, Handler handler);
    void RemoveHandler(int id);
    size_t HandlerCount() const { return handlers_.size(); }

    // Calls the handlers of args.type now, oldest first. Handlers may add and
    // remove handlers: one removed during the call is not called, one added
    // waits for the next event.
    void Raise(const AdEventArgs& args);

private:
    struct Entry {
        int id;
        AdEventType type;
        Handler handler;
    };
    bool Has(int id) const;

    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace engine
