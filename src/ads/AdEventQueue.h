#pragma once
#include <deque>
#include <functional>

namespace engine {

// Work an advertising network has promised for later: a load that completes,
// a video that closes. Each item is due at a time of unscaled game time and
// runs inside Deliver, on the main loop.
class AdEventQueue {
public:
    using Action = std::function<void()>;

    // Runs action at the first Deliver at least delaySeconds (unscaled) from now.
    void Post(Action action, float delaySeconds = 0.0f);
    // Runs the items that are due and were posted before this call; what they
    // post waits for the next call.
    void Deliver();
    bool Empty() const { return pending_.empty(); }
    size_t Size() const { return pending_.size(); }
    void Clear() { pending_.clear(); }

private:
    struct Item {
        Action action;
        float due;
        float delay;
    };
    static bool IsDue(const Item& item);
    std::deque<Item> pending_;
};

}  // namespace engine
